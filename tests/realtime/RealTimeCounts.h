#pragma once

// What a piece of code does on the calling thread that the audio thread must not: allocate, make a call
// that may wait for another thread, or enter the kernel.
#include "AllocationCounter.h"
#include "LockCounter.h"
#include "SystemCallCounter.h"
#include <cstddef>

namespace qvtest
{
    struct Counts
    {
        size_t allocations = 0, locks = 0, systemCalls = 0;
        void operator+= (Counts other)
        {
            allocations += other.allocations;
            locks += other.locks;
            systemCalls += other.systemCalls;
        }
    };

    /** What fn allocates, how many calls that may wait and how many that enter the kernel it makes, on
        the calling thread. */
    template <typename Fn>
    Counts counted (Fn&& fn)
    {
        AllocationScope allocationScope;
        LockScope lockScope;
        SystemCallScope systemCallScope;
        fn();
        return { allocationScope.count(), lockScope.count(), systemCallScope.count() };
    }
}
