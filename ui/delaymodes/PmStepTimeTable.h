#pragma once

#include "engine/core/SharedObjectHolder.h"

/** The 60 fixed PM delay step times in seconds. One instance for the whole plug-in, shared by every PM
    time display through SharedObjectHolder; never written after construction. */
class PmStepTimeTable
{
public:
    static constexpr int numSteps = 60;

    PmStepTimeTable();

    /** Step i in seconds; an index outside 0..59 reads the nearest step. */
    float operator[] (int i) const noexcept { return seconds[i < 0 ? 0 : (i >= numSteps ? numSteps - 1 : i)]; }

private:
    float seconds[numSteps];
};

/** The PM time multipliers, by segment of the multiplier selector ("x1" ... "x12"). */
namespace PmTimeMultipliers
{
    constexpr int numMultipliers = 8;
    inline constexpr float values[numMultipliers] { 1.0f, 2.0f, 4.0f, 8.0f, 1.5f, 3.0f, 6.0f, 12.0f };

    /** Multiplier of segment i; an index outside 0..7 reads the nearest segment. */
    inline float at (int i) noexcept { return values[i < 0 ? 0 : (i >= numMultipliers ? numMultipliers - 1 : i)]; }
}
