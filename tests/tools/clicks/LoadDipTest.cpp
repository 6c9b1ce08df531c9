// The dip measure's pieces on a plain sine: the tone's level sample by sample, and what counts as the
// silence at a dip's bottom.
#include "tools/clicks/LoadDip.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    constexpr double rate = 48000.0, toneHz = 220.0, amplitude = 0.3;

    /** 0.1 s of the tone at gain(n) in both channels, starting at phase. */
    template <typename Gain>
    qvclicks::Recording tone (Gain gain, double phase = 0.0)
    {
        qvclicks::Recording r;
        r.sampleRate = rate;
        for (auto& channel : r.channels)
            for (size_t n = 0; n < (size_t) (0.1 * rate); ++n)
                channel.push_back ((float) (amplitude * gain (n) * std::sin (2.0 * M_PI * toneHz * (double) n / rate + phase)));
        return r;
    }
}

TEST (LoadDip, TheLevelIsTheTonesAmplitudeAtAnyPhaseAndFollowsAFade)
{
    for (const double phase : { 0.0, 0.7, 2.0 })
    {
        const auto level = qvclicks::toneLevel (tone ([] (size_t) { return 1.0; }, phase), toneHz);
        for (size_t n = 1; n + 1 < level.size(); ++n)
            ASSERT_NEAR (level[n], amplitude, 1.0e-4) << "phase " << phase << ", sample " << n;
    }

    // Within the fade's step over sin (2 pi f / rate) of the amplitude: 2.4 % for 30 ms at 48 kHz.
    const auto fade = [] (size_t n) { return std::max (0.0, 1.0 - (double) n / 1440.0); };
    const auto level = qvclicks::toneLevel (tone (fade), toneHz);
    for (const size_t n : { 1u, 360u, 720u, 1080u, 1439u })
        EXPECT_NEAR (level[n], amplitude * fade (n), 0.025 * amplitude) << n;
}

// A sounding tone that lands on 0.0 exactly in both channels is no silence: the level either side is the
// tone's. At the bottom of a fade it is, and zeros a sample apart there are one silence with sound in it.
TEST (LoadDip, SilenceLiesAtADipsBottomOnly)
{
    const float quiet = (float) (0.1 * amplitude);
    const size_t mergeGap = 240;

    auto crossing = tone ([] (size_t) { return 1.0; });
    for (size_t k = 1; k < (size_t) (0.1 * 2.0 * toneHz); ++k)
    {
        const auto n = (size_t) std::lround ((double) k * rate / (2.0 * toneHz));
        crossing.channels[0][n] = crossing.channels[1][n] = 0.0f;
    }
    EXPECT_TRUE (qvclicks::findSilences (crossing, qvclicks::toneLevel (crossing, toneHz), 0, crossing.length(), quiet, mergeGap).empty());

    // Out over 30 ms to silence from sample 1439 to 1444, with one sample sounding in it, and back in.
    auto dipped = tone ([] (size_t n) { return n < 1440 ? (1439.0 - (double) n) / 1440.0 : n < 1445 ? 0.0 : std::min (1.0, (double) (n - 1444) / 1440.0); },
                        0.3);
    dipped.channels[0][1442] = 0.001f;
    const auto silences = qvclicks::findSilences (dipped, qvclicks::toneLevel (dipped, toneHz), 0, dipped.length(), quiet, mergeGap);
    ASSERT_EQ (silences.size(), 1u);
    EXPECT_EQ (silences[0].from, 1439u);
    EXPECT_EQ (silences[0].to, 1445u);
    EXPECT_EQ (silences[0].sounding, 1u);
}
