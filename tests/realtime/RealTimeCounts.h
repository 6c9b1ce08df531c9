#pragma once

// What a piece of code does on the calling thread that the audio thread must not: allocate, or make a call
// that may wait for another thread.
#include "AllocationCounter.h"
#include "LockCounter.h"
#include <cstddef>

namespace qvtest
{
    struct Counts
    {
        size_t allocations = 0, locks = 0;
        void operator+= (Counts other) { allocations += other.allocations; locks += other.locks; }
    };

    /** What fn allocates and how many calls that may wait it makes, on the calling thread. */
    template <typename Fn>
    Counts counted (Fn&& fn)
    {
        AllocationScope allocationScope;
        LockScope lockScope;
        fn();
        return { allocationScope.count(), lockScope.count() };
    }
}
