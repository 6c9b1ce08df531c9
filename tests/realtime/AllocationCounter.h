#pragma once

#include "ThreadCallCount.h"

/** Counts heap allocations (operator new and the malloc family) made on the calling thread while a
    scope is open. Scopes nest: an outer scope counts what an inner one counted as well. The counting
    hooks live in AllocationCounter.cpp and replace the global ones for the whole test program. */
namespace qvtest
{
    struct AllocationScope
    {
        AllocationScope();
        size_t count() const { return scope.calls(); }

    private:
        CallCountScope scope;
    };
}
