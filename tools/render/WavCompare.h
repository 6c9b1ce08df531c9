#pragma once

#include "ClickAnalysis.h"
#include <cstddef>

/** How a render differs from the reference, frame by frame. */
namespace qvrender
{
    struct Comparison
    {
        double sampleRate = 0.0;
        size_t frames = 0;               // compared: the shorter of the two
        size_t lengthDifference = 0;     // frames one has beyond the other
        size_t differing = 0;            // frames where a channel differs by more than 1e-4
        size_t silentWhereSounding = 0;  // frames silent (|x| <= 1e-5 in both channels) where the reference is not
        size_t firstDiffering = 0, firstSilentWhereSounding = 0;   // valid when the count is not 0
        size_t lastSilentWhereSounding = 0;
        double largestDifference = 0.0;

        double ms (size_t count) const noexcept { return 1000.0 * (double) count / sampleRate; }
    };

    constexpr float differenceThreshold = 1e-4f, silenceThreshold = 1e-5f;

    Comparison compare (const qvclicks::Recording& reference, const qvclicks::Recording& output);

    /** Where a recording first reaches half its peak at or after `fromMs`, and where its peak is. */
    struct Onset
    {
        double firstMs = -1.0, peakMs = -1.0, peak = 0.0;
    };
    Onset findOnset (const qvclicks::Recording& recording, double fromMs);
}
