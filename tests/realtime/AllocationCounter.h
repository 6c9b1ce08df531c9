#pragma once

#include <cstddef>

/** Counts heap allocations (operator new and the malloc family) made on the calling thread while a
    scope is open. The counting hooks live in AllocationCounter.cpp and replace the global ones for the
    whole test program. */
namespace qvtest
{
    struct AllocationScope
    {
        AllocationScope();
        ~AllocationScope();
        size_t count() const;
    };
}
