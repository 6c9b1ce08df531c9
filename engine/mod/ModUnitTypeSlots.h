#pragma once

#include <array>
#include <atomic>

/** The four modulation units' types, owned by the processor. */
struct ModUnitTypeSlots
{
    std::array<std::atomic<int>, 4> types {};
};
