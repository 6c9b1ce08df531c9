// The click meter's analysis on made-up recordings: a steady sine through two loads, each with the
// fades and silence a state load should make, or with one of the faults it must report.
#include "tools/clicks/ClickAnalysis.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    constexpr double rate = 48000.0, loadSeconds[] = { 1.0, 3.0 };

    struct Transition
    {
        const char* what;
        double fadeMs;         // 0: the output is cut and comes back at once
        double newLevel;       // the state after the first load, relative to the one before
        float blip;            // a sample of this value halfway through the silence
        double fadeInOvershoot;
        bool clicks, silenceClean, louder;
    };

    const Transition transitions[] = {
        { "linear 30 ms fades", 30.0, 1.0, 0.0f, 1.0, false, true, false },
        { "linear 30 ms fades into a state half as loud", 30.0, 0.5, 0.0f, 1.0, false, true, false },
        { "a cut and a step back", 0.0, 1.0, 0.0f, 1.0, true, true, false },
        { "a sample inside the silence", 30.0, 1.0, 0.01f, 1.0, true, false, false },
        { "a fade-in overshooting by half", 30.0, 1.0, 0.0f, 1.5, false, true, true },
    };

    /** A 220 Hz sine of amplitude 0.3 over 5 s, at the level of the state playing. From 10 ms after each
        load it fades out in fadeMs, stays silent for 50 ms and fades back in (to the overshoot, which
        falls back to the level over 100 ms). */
    qvclicks::Recording record (const Transition& t, std::vector<double>& loads)
    {
        qvclicks::Recording r;
        r.sampleRate = rate;
        const auto length = (size_t) (5.0 * rate);
        for (auto& channel : r.channels)
            channel.resize (length);
        for (const double at : loadSeconds)
            loads.push_back (at * rate);

        const double fade = t.fadeMs / 1000.0;
        const auto silentFrom = [fade] (double load) { return load + 0.01 + fade; };
        for (size_t n = 0; n < length; ++n)
        {
            const double s = (double) n / rate;
            double gain = 1.0;
            for (const double at : loadSeconds)
            {
                const double silentTo = silentFrom (at) + 0.05, fadedIn = silentTo + fade;
                if (s < at)
                    break;
                if (s < silentFrom (at))
                    gain = fade > 0.0 ? std::min (1.0, (silentFrom (at) - s) / fade) : 1.0;
                else if (s < silentTo)
                    gain = 0.0;
                else if (s < fadedIn)
                    gain = t.fadeInOvershoot * (s - silentTo) / fade;
                else
                    gain = 1.0 + (t.fadeInOvershoot - 1.0) * std::max (0.0, 1.0 - (s - fadedIn) / 0.1);
            }
            const bool second = s >= silentFrom (loadSeconds[0]) && s < silentFrom (loadSeconds[1]);
            for (auto& channel : r.channels)
                channel[n] = (float) (0.3 * (second ? t.newLevel : 1.0) * gain * std::sin (2.0 * M_PI * 220.0 * s));
        }
        for (const double at : loadSeconds)
            for (auto& channel : r.channels)
                channel[(size_t) ((at + 0.035 + fade) * rate)] = t.blip;
        return r;
    }
}

TEST (ClickAnalysis, FadesPassAndFaultsAreReported)
{
    const qvclicks::AnalysisSettings settings;
    for (const auto& t : transitions)
    {
        SCOPED_TRACE (t.what);
        std::vector<double> loads;
        const auto recording = record (t, loads);
        const auto results = qvclicks::analyseLoads (recording, loads, settings);
        ASSERT_EQ (results.size(), 2u);

        for (const auto& r : results)
        {
            EXPECT_EQ (r.ratio > settings.clickRatio, t.clicks) << r.ratio;
            EXPECT_EQ (r.peakRatio > 1.1, t.louder) << r.peakRatio;
            EXPECT_NEAR (r.referenceOverTone, 1.0, 0.01);   // the states play a pure tone
            ASSERT_TRUE (r.wentSilent);
            EXPECT_EQ (r.nonZeroInSilence == 0, t.silenceClean);
            // Silent from the fade-out's end until the fade-in starts, to the sample.
            EXPECT_NEAR (r.silentAtMs, 10.0 + t.fadeMs, 0.05);
            EXPECT_NEAR (r.fadeInAtMs, 60.0 + t.fadeMs, 0.05);
            if (t.clicks && t.silenceClean)
            {
                EXPECT_LT (r.ratioAtMs, 61.0 + t.fadeMs);
            }
        }

        const auto summary = qvclicks::summarise (results, settings.clickRatio);
        EXPECT_EQ (summary.clicks, t.clicks ? 2 : 0);
        EXPECT_EQ (summary.cleanSilences, t.silenceClean ? 2 : 0);
        EXPECT_NEAR (summary.maxSilentMs, 50.0, 0.05);
    }
}

// Zero crossings that land on 0.0 exactly in both channels are no silence.
TEST (ClickAnalysis, AShortRunOfZerosIsNoSilence)
{
    qvclicks::Recording r;
    r.sampleRate = rate;
    for (auto& channel : r.channels)
        channel.assign (1000, 0.5f);
    for (size_t n = 400; n < 400 + qvclicks::AnalysisSettings().minSilentRun - 1; ++n)
        r.channels[0][n] = r.channels[1][n] = 0.0f;
    EXPECT_FALSE (qvclicks::findSilentSpan (r, 0, 1000, qvclicks::AnalysisSettings().minSilentRun).found);
}
