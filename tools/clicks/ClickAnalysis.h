#pragma once

#include <array>
#include <cstddef>
#include <vector>

/** What state loads did to a recorded output, as a musician hears it: clicks (a curvature far above the
    steady signal's), the silence between the fade-out and the fade-in, and the level. Pure functions of
    the recording and the load positions. */
namespace qvclicks
{
    struct Recording
    {
        double sampleRate = 0.0;
        std::array<std::vector<float>, 2> channels;

        size_t length() const noexcept { return channels[0].size(); }
    };

    struct AnalysisSettings
    {
        double steadySeconds = 0.5;   // before each load the state plays steadily this long
        double windowSeconds = 1.2;   // after each load: its fades, application and first echoes
        double clickRatio = 8.0;      // a linear 30 ms fade scores up to about 3.6 at 44.1 and 48 kHz,
                                      // more at higher rates
        size_t minSilentRun = 32;     // exact zeros this many in a row are silence, not a zero crossing
        double toneHz = 220.0;        // the steady input: a pure tone of peak p curves by p 4 sin^2 (pi f / rate)
    };

    /** One load, times in ms after the load call. */
    struct LoadResult
    {
        double ratio = 0.0;        // the window's largest curvature over the steadier state's
        double ratioAtMs = 0.0;
        double referenceOverTone = 0.0;   // the steadier state's curvature over a pure tone's at its peak:
                                          // 1 when it plays steadily, more when steps recur in it
        double peakRatio = 0.0;    // the window's peak |y| over the louder state's steady peak
        double peakAtMs = 0.0;
        bool wentSilent = false;
        double silentAtMs = 0.0;   // the first exactly silent sample
        double fadeInAtMs = 0.0;   // the sample after the last exactly silent one
        size_t nonZeroInSilence = 0;
    };

    struct Extreme
    {
        double value = 0.0;
        size_t at = 0;
    };

    /** The largest second difference |y[n] - 2 y[n-1] + y[n-2]| of either channel for n in [from, to). */
    Extreme maxCurvature (const Recording& recording, size_t from, size_t to);
    /** The largest |y[n]| of either channel for n in [from, to). */
    Extreme maxLevel (const Recording& recording, size_t from, size_t to);

    /** From the first to the end of the last run of at least minRun samples that are 0 in both channels
        within [from, to), and how many samples in between are not. */
    struct SilentSpan
    {
        bool found = false;
        size_t from = 0, to = 0;
        size_t nonZero = 0;
    };
    SilentSpan findSilentSpan (const Recording& recording, size_t from, size_t to, size_t minRun);

    /** loads: where each load was called, in samples (ascending). The steady state after the last one ends
        with the recording. */
    std::vector<LoadResult> analyseLoads (const Recording& recording, const std::vector<double>& loads,
                                          const AnalysisSettings& settings);

    struct Summary
    {
        int loads = 0, clicks = 0;
        double maxRatio = 0.0, medianRatio = 0.0, maxRatioAtMs = 0.0;
        int cleanSilences = 0;     // loads that went silent, and exactly so until their fade-in
        double minSilentMs = 0.0, maxSilentMs = 0.0;
        double minSilentAtMs = 0.0, maxSilentAtMs = 0.0, minFadeInAtMs = 0.0, maxFadeInAtMs = 0.0;
        double maxPeakRatio = 0.0, maxReferenceOverTone = 0.0;
    };

    Summary summarise (const std::vector<LoadResult>& results, double clickRatio);
}
