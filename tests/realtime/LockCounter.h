#pragma once

#include "ThreadCallCount.h"

/** Counts the calls on the calling thread that may wait for another thread while a scope is open: a
    mutex lock (the framework's critical sections and std::mutex among them), a read or write lock of a
    read-write lock, a condition wait. A try-lock never waits and is not counted. Scopes nest as
    AllocationScope's do. The hooks live in LockCounter.cpp and stand in for the C library's functions
    for the whole test program. */
namespace qvtest
{
    struct LockScope
    {
        LockScope();
        size_t count() const { return scope.calls(); }

    private:
        CallCountScope scope;
    };
}
