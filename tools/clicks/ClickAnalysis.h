#pragma once

#include <array>
#include <cstddef>
#include <vector>

/** What state loads did to a recorded output, as a musician hears it: clicks (a curvature far above the
    steady signal's), the dip each load makes (its fades and the exact silence between them, where the
    sound switches) and the level. Pure functions of the recording and the load positions. */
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
        double windowSeconds = 1.2;   // after each load: its fades, switch and first echoes
        double clickRatio = 8.0;      // a linear 30 ms fade scores up to about 3.6 at 44.1 and 48 kHz,
                                      // more at higher rates
        double toneHz = 220.0;        // the steady input: a pure tone of peak p curves by p 4 sin^2 (pi f / rate)
        double fadeSeconds = 0.03;    // each of a load's fades
        double lookAheadSeconds = 0.001;      // held silent before the fade-in where the limiter is on
        double dipAllowanceSeconds = 0.002;   // what the measure of a dip's edges may add: the state before
                                              // wobbles by a few % where its echoes beat
        double quietAfterSeconds = 0.1;   // after its switch the new state plays its dry sound alone this long:
                                          // the echoes are cleared and the first comes later
        double heldTolerance = 0.05;  // the level after a dip holds within this share until then
        float bottomLevel = 0.1f;     // a silence lies where the level either side is below this share of the
                                      // steady level: a dip's bottom, not a zero crossing
        double mergeSeconds = 0.005;  // exact zeros closer than this are one silence
        double doorWaitSeconds = 0.1; // a silence waits this long at most for a second door still storing

        /** Two fades and the look-ahead, with the allowance. */
        double dipLimitSeconds() const noexcept { return 2.0 * fadeSeconds + lookAheadSeconds + dipAllowanceSeconds; }
    };

    /** One load, in samples: where the host called, and the first sample of the first call into the plug-in
        that started once that call had returned, where the fade-out starts at the latest; and what it
        should reach. */
    struct Load
    {
        double calledAt = 0.0;
        double firstCallAfter = 0.0;
        float level = 0.0f;        // the tone's level the state it leaves plays before its first echo
        bool secondDoor = false;   // a second door may still store when the fade-out reaches silence: the
                                   // silence may wait for it, up to doorWaitSeconds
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
        int silences = 0;          // silences at the bottom of a dip until the next load: the switch makes one
        // The first of them:
        double silentAtMs = 0.0;   // its first sample, where the fade-out ends
        double silentMs = 0.0;     // from there to where the fade-in starts
        size_t soundInSilence = 0; // samples within it that are not 0
        double switchLagMs = 0.0;  // its first sample after the first call that started once the load returned
        bool switchedInTime = false;   // no later than a fade after that call
        double dipFromMs = 0.0, dipToMs = 0.0;   // where the level starts falling, and where it is back
        bool levelHeld = false;    // the new state's level held after the dip until its first echo may come
        double levelReached = 0.0; // the level after the dip over the load's level (0: not measured)
        double doorWaitMs = 0.0;   // of the silence, what a second door may have held (up to the bound)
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

    /** loads: ascending. The steady state after the last one ends with the recording. */
    std::vector<LoadResult> analyseLoads (const Recording& recording, const std::vector<Load>& loads,
                                          const AnalysisSettings& settings);

    /** A load went exactly silent once, with no sound in its silence. */
    bool silentExactly (const LoadResult& r) noexcept;
    /** A load made one dip, within the limit (and what a second door held of its silence), and the level
        held after it. */
    bool dipsOnce (const LoadResult& r, const AnalysisSettings& settings) noexcept;
    /** After its dip the output reached the level of the state the load leaves, within heldTolerance. */
    bool reachesLevel (const LoadResult& r, const AnalysisSettings& settings) noexcept;

    struct Range
    {
        double low = 0.0, high = 0.0;
        bool any = false;

        void add (double value) noexcept;
    };

    struct Summary
    {
        int loads = 0, clicks = 0;
        double maxRatio = 0.0, medianRatio = 0.0, maxRatioAtMs = 0.0;
        int exactSilences = 0;     // silentExactly
        int switchesInTime = 0;
        int singleDips = 0;        // dipsOnce
        int levelsReached = 0;     // reachesLevel
        Range silentMs, silentAtMs, switchLagMs, dipMs;
        double maxPeakRatio = 0.0, maxReferenceOverTone = 0.0;
    };

    Summary summarise (const std::vector<LoadResult>& results, const AnalysisSettings& settings);
}
