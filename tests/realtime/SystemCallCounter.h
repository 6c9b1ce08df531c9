#pragma once

#include "ThreadCallCount.h"

/** Counts the calls on the calling thread that enter the kernel through the C library's wrappers while a
    scope is open: reads and writes (a message posted to another thread, a log line), sleeps and yields,
    waits on descriptors, opening and closing files, ioctl, sockets, mappings, and the raw syscall()
    (a futex among others). Locks are LockCounter's. Scopes nest as AllocationScope's do. The hooks live
    in SystemCallCounter.cpp and stand in for the C library's functions for the whole test program. */
namespace qvtest
{
    struct SystemCallScope
    {
        SystemCallScope();
        size_t count() const { return scope.calls(); }

    private:
        CallCountScope scope;
    };
}
