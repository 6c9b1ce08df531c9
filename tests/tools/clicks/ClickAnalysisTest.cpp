// The click meter's analysis on made-up recordings: a steady sine through two loads, each with the dip a
// state load should make (a 30 ms fade-out to one exactly silent sample, a 30 ms fade-in), or with one of
// the faults it must report.
#include "tools/clicks/ClickAnalysis.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
    constexpr double rate = 48000.0, loadSeconds[] = { 1.0, 3.0 };
    constexpr double callAfterMs = 10.0;   // the first call after each load call returned

    /** How the output goes through each load, from the first call after it. */
    struct Road
    {
        double startDelayMs = 0.0;  // the fade-out starts this long after that call
        double fadeOutMs = 30.0;    // 0: cut
        double floorGain = 0.0;     // where the fade-out turns back; 0: exactly silent
        double holdMs = 0.0;        // held silent after the fade-out's last (0) sample
        float blip = 0.0f;          // a sample of this value halfway through that hold
        double fadeInMs = 30.0;     // 0: straight back
        double overshoot = 1.0;     // the fade-in rises to this, and falls back to the level over 30 ms
        double newLevel = 1.0;      // the state after the first load, relative to the one before
        bool oldBack = false;       // the fade-in rises to the state before, which plays 50 ms, then turns into
                                    // the new one over 10 ms
        double secondSwitchMs = 0.0;    // > 0: the same dip again this long after the first silence
        double stateLouder = 1.0;   // the state the load leaves plays this much louder than the output reaches
                                    // (the output took part of another state's values)
        bool secondDoor = false;    // a second door may hold the silence
    };

    /** What the analysis must say of each load. */
    struct Verdict
    {
        bool clicks = false, louder = false;
        int silences = 1;
        bool silentExactly = true;
        double silentMs = 1000.0 / rate;
        bool inTime = true, levelHeld = true, dipsOnce = true, levelReached = true;
        double dipMs = 60.0;        // NAN: not measured here
    };

    struct Case
    {
        const char* what;
        std::function<void (Road&, Verdict&)> change;
    };

    const Case cases[] = {
        { "the road: 30 ms fades around one silent sample", [] (Road&, Verdict&) {} },
        { "the look-ahead held silent before the fade-in",
          [] (Road& r, Verdict& v) { r.holdMs = 1.0; v.silentMs = 1.0 + 1000.0 / rate; v.dipMs = 61.0; } },
        { "into a state half as loud", [] (Road& r, Verdict&) { r.newLevel = 0.5; } },
        // Full sound either side: no dip's bottom, whatever the zeros between.
        { "a cut to 1 ms of silence and a step back",
          [] (Road& r, Verdict& v) { r.fadeOutMs = r.fadeInMs = 0.0; r.holdMs = 1.0; v.clicks = true; v.silences = 0;
                                     v.silentExactly = v.inTime = v.levelHeld = v.dipsOnce = v.levelReached = false; v.dipMs = NAN; } },
        { "a sample inside the held silence",
          [] (Road& r, Verdict& v) { r.holdMs = 1.0; r.blip = 0.01f; v.clicks = true; v.silentExactly = false;
                                     v.silentMs = 1.0 + 1000.0 / rate; v.dipMs = 61.0; } },
        { "a fade-in overshooting by half",
          [] (Road& r, Verdict& v) { r.overshoot = 1.5; v.louder = true; v.levelHeld = v.dipsOnce = false; v.dipMs = NAN; } },
        { "a 50 ms gap between the fades",
          [] (Road& r, Verdict& v) { r.holdMs = 50.0; v.silentMs = 50.0 + 1000.0 / rate; v.dipMs = 110.0; v.dipsOnce = false; } },
        // A second door still storing at the silence holds it, up to the wait's bound.
        { "a 50 ms gap held for a second door",
          [] (Road& r, Verdict& v) { r.holdMs = 50.0; r.secondDoor = true; v.silentMs = 50.0 + 1000.0 / rate; v.dipMs = 110.0; } },
        { "a 150 ms gap held for a second door",
          [] (Road& r, Verdict& v) { r.holdMs = 150.0; r.secondDoor = true; v.silentMs = 150.0 + 1000.0 / rate; v.dipMs = 210.0;
                                     v.dipsOnce = false; } },
        { "a fade-in to a level other than the state's",
          [] (Road& r, Verdict& v) { r.stateLouder = 1.5; v.levelReached = false; } },
        { "a fade-in twice as long", [] (Road& r, Verdict& v) { r.fadeInMs = 60.0; v.dipMs = 90.0; v.dipsOnce = false; } },
        // Past the window the clicks are looked for in, before the next load.
        { "a second switch 1.3 s later", [] (Road& r, Verdict& v) { r.secondSwitchMs = 1300.0; v.silences = 2; v.dipsOnce = false; } },
        { "the state before back after the silence",
          [] (Road& r, Verdict& v) { r.newLevel = 0.5; r.oldBack = true; v.levelHeld = v.dipsOnce = v.levelReached = false; v.dipMs = NAN; } },
        { "a fade-out starting 40 ms after the first call", [] (Road& r, Verdict& v) { r.startDelayMs = 40.0; v.inTime = false; } },
        { "a fade-out turning back short of silence",
          [] (Road& r, Verdict& v) { r.floorGain = 0.01; v.silences = 0;
                                     v.silentExactly = v.inTime = v.levelHeld = v.dipsOnce = v.levelReached = false; v.dipMs = NAN; } },
    };

    size_t samples (double ms)
    {
        return (size_t) std::lround (ms * rate / 1000.0);
    }

    /** The gain and the state's level of one dip from the fade-out's first sample: where it is silent, and
        the level it heads for (from, to: the states' levels). */
    struct Dip
    {
        const Road& road;
        double from, to;

        size_t fadeOut() const { return std::max<size_t> (1, samples (road.fadeOutMs)); }
        size_t fadeIn() const { return std::max<size_t> (1, samples (road.fadeInMs)); }
        size_t fadeInStart() const { return fadeOut() + samples (road.holdMs); }

        /** The output's gain times the level playing, i samples after the fade-out began. */
        double at (size_t i) const
        {
            if (i < fadeOut())
                return from * std::max (road.floorGain, 1.0 - (double) (i + 1) / (double) fadeOut());
            if (road.floorGain > 0.0)   // turned back: straight up again
                return from * std::min (1.0, road.floorGain + (double) (i - fadeOut()) / (double) fadeIn());
            if (i < fadeInStart())
                return 0.0;
            const size_t in = i - fadeInStart(), top = fadeIn();
            const double turned = std::clamp (((double) in - (double) (top + samples (50.0))) / (double) samples (10.0), 0.0, 1.0);
            const double level = road.oldBack ? from + (to - from) * turned : to;
            if (in < top)
                return road.overshoot * level * (double) (in + 1) / (double) top;
            const double back = std::max (0.0, 1.0 - (double) (in - top) / (double) samples (30.0));
            return level * (1.0 + (road.overshoot - 1.0) * back);
        }
    };

    /** A 220 Hz sine of amplitude 0.3 over 5 s through both loads' dips. */
    qvclicks::Recording record (const Road& road, std::vector<qvclicks::Load>& loads)
    {
        qvclicks::Recording r;
        r.sampleRate = rate;
        const auto length = (size_t) (5.0 * rate);
        std::vector<double> gain (length, 1.0);

        double level = 1.0;
        for (const double at : loadSeconds)
        {
            const double calledAt = at * rate, firstCall = calledAt + samples (callAfterMs);
            const double next = level == 1.0 ? road.newLevel : 1.0;
            loads.push_back ({ calledAt, firstCall, (float) (0.3 * next * road.stateLouder), road.secondDoor });
            const Dip dip { road, level, next };
            const auto start = (size_t) firstCall + samples (road.startDelayMs);
            for (size_t n = start; n < length; ++n)
                gain[n] = dip.at (n - start);
            if (road.secondSwitchMs > 0.0)
            {
                const Dip again { road, next, next };
                const auto second = start + dip.fadeOut() - 1 + samples (road.secondSwitchMs);
                for (size_t n = second; n < length; ++n)
                    gain[n] = again.at (n - second);
            }
            if (road.blip != 0.0f)
                gain[start + dip.fadeOut() + samples (road.holdMs) / 2] = NAN;   // marks the blip
            level = next;
        }

        for (auto& channel : r.channels)
        {
            channel.resize (length);
            for (size_t n = 0; n < length; ++n)
                channel[n] = std::isnan (gain[n]) ? road.blip : (float) (0.3 * gain[n] * std::sin (2.0 * M_PI * 220.0 * (double) n / rate));
        }
        return r;
    }
}

TEST (ClickAnalysis, TheRoadsDipPassesAndFaultsAreReported)
{
    const qvclicks::AnalysisSettings settings;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Road road;
        Verdict v;
        c.change (road, v);
        std::vector<qvclicks::Load> loads;
        const auto recording = record (road, loads);
        const auto results = qvclicks::analyseLoads (recording, loads, settings);
        ASSERT_EQ (results.size(), 2u);

        for (const auto& r : results)
        {
            EXPECT_EQ (r.ratio > settings.clickRatio, v.clicks) << r.ratio;
            EXPECT_EQ (r.peakRatio > 1.1, v.louder) << r.peakRatio;
            EXPECT_NEAR (r.referenceOverTone, 1.0, 0.01);   // the states play a pure tone
            EXPECT_EQ (r.silences, v.silences);
            EXPECT_EQ (qvclicks::silentExactly (r), v.silentExactly);
            EXPECT_EQ (r.switchedInTime, v.inTime) << r.switchLagMs;
            EXPECT_EQ (r.levelHeld, v.levelHeld);
            EXPECT_EQ (qvclicks::dipsOnce (r, settings), v.dipsOnce) << r.dipToMs - r.dipFromMs;
            EXPECT_EQ (qvclicks::reachesLevel (r, settings), v.levelReached) << r.levelReached;
            if (r.silences == 0)
                continue;

            // Silent from the fade-out's last sample to the fade-in's first, to the sample.
            const double fadeOutEnd = callAfterMs + road.startDelayMs + std::max (road.fadeOutMs, 1000.0 / rate) - 1000.0 / rate;
            EXPECT_NEAR (r.silentAtMs, fadeOutEnd, 0.01);
            EXPECT_NEAR (r.silentMs, v.silentMs, 0.01);
            EXPECT_NEAR (r.switchLagMs, fadeOutEnd - callAfterMs, 0.01);
            if (! std::isnan (v.dipMs))
            {
                EXPECT_NEAR (r.dipFromMs, callAfterMs + road.startDelayMs, 0.1);
                EXPECT_NEAR (r.dipToMs - r.dipFromMs, v.dipMs, 0.1);
            }
        }

        const auto summary = qvclicks::summarise (results, settings);
        const auto both = [] (bool each) { return each ? 2 : 0; };
        EXPECT_EQ (summary.clicks, both (v.clicks));
        EXPECT_EQ (summary.exactSilences, both (v.silentExactly));
        EXPECT_EQ (summary.switchesInTime, both (v.inTime));
        EXPECT_EQ (summary.singleDips, both (v.dipsOnce));
        EXPECT_EQ (summary.levelsReached, both (v.levelReached));
        EXPECT_EQ (summary.silentMs.any, v.silences > 0);
    }
}
