// The clear a state's fade-in asks for: the lines and the filters in front of them start from rest, and
// what the lines record rises from silence over the processor's output ramp, so the first echo after the
// clear comes in without a step. The editor's clear keeps the filter states and records at full level.
#include "DelayRig.h"

using qvtest::DelayRig;

namespace
{
    // A 1/8 note at 120 bpm (0.25 s) with feedback 0.6: a loop gain of about 0.73 per echo.
    const DelayRig::Settings eighthNote { { "simpl_timel_sync", 1.0f }, { "simpl_timel", 0.44f }, { "simpl_fb", 0.6f } };

    int delaySamples (double rate) { return (int) (0.25 * rate); }

    // The processor's output ramp: the float 0.03 s times the rate, floored (1322 samples at 44.1 kHz).
    int fadeSamples (double rate) { return (int) std::floor ((double) 0.03f * rate); }

    enum class Clear { editor, fadeIn };

    const char* name (Clear c) { return c == Clear::editor ? "editor's clear" : "fade-in clear"; }

    void request (DelayRig& rig, Clear c)
    {
        (c == Clear::editor ? rig.params.bufferClearRequest : rig.params.fadeInClearRequest).store (true);
    }

    /** Samples [from, from + numSamples) of a 220 Hz tone at 0.3 on every channel. */
    juce::AudioBuffer<float> tone (int channels, int numSamples, int from, double rate)
    {
        juce::AudioBuffer<float> b (channels, numSamples);
        for (int i = 0; i < numSamples; ++i)
            for (int ch = 0; ch < channels; ++ch)
                b.setSample (ch, i, 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (from + i) / rate));
        return b;
    }

    /** The largest |y[n] - 2 y[n-1] + y[n-2]| of a channel for n in [start, end). */
    float maxCurvature (const juce::AudioBuffer<float>& b, int ch, int start, int end)
    {
        float m = 0.0f;
        for (int n = start; n < end; ++n)
            m = juce::jmax (m, std::abs (b.getSample (ch, n) - 2.0f * b.getSample (ch, n - 1) + b.getSample (ch, n - 2)));
        return m;
    }

    constexpr double rate = 44100.0;
    // 40 echoes of the steady tone (the start's step has died to a few millionths), plus a quarter period of
    // 220 Hz: the clear comes near a peak, where a recording that starts at full level is a step.
    const int steadyLength = 40 * delaySamples (rate) + 50;
}

TEST (SimpleDelayFadeInClear, FirstEchoAfterAFadeInClearHasNoStep)
{
    // The largest second difference around the first echo, against the steady output's before the clear:
    // 0.41 after the fade-in clear (the first echo alone is quieter than the steady sum of echoes), 718 after
    // the editor's clear. Resetting the filters without the record fade gives 246, the fade alone 605.
    struct Case { Clear clear; float lowest, highest; };
    const Case cases[] = { { Clear::fadeIn, 0.0f, 1.0f }, { Clear::editor, 100.0f, 1.0e9f } };
    const int d = delaySamples (rate), fade = fadeSamples (rate);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (name (c.clear));
        DelayRig rig (eighthNote);
        const auto before = rig.render (tone (2, steadyLength, 0, rate));
        request (rig, c.clear);
        const auto after = rig.render (tone (2, d + 3 * fade, steadyLength, rate));
        EXPECT_FALSE (rig.params.bufferClearRequest.load() || rig.params.fadeInClearRequest.load()) << "taken";

        for (int ch = 0; ch < 2; ++ch)
        {
            const float steady = maxCurvature (before, ch, steadyLength - d, steadyLength);
            ASSERT_GT (steady, 1.0e-4f) << "channel " << ch << " echoes the tone";
            EXPECT_EQ (qvtest::firstAbove (after, ch, 0.0f), d) << "channel " << ch << ": silence until the first echo";

            const float ratio = maxCurvature (after, ch, d - 64, d + 3 * fade) / steady;
            EXPECT_GE (ratio, c.lowest) << "channel " << ch;
            EXPECT_LE (ratio, c.highest) << "channel " << ch;
        }
    }
}

TEST (SimpleDelayFadeInClear, FadeInClearResetsTheFiltersInFrontOfTheLines)
{
    // The tone stops at the clear. The editor's clear lets the filters' states run out into the emptied
    // lines (an offset from the high-pass, a spike from the low-pass); after the fade-in clear the lines
    // hold nothing but silence.
    const int d = delaySamples (rate);
    for (const auto clear : { Clear::editor, Clear::fadeIn })
    {
        SCOPED_TRACE (name (clear));
        DelayRig rig (eighthNote);
        rig.render (tone (2, steadyLength, 0, rate));
        request (rig, clear);
        const auto after = rig.render (rig.silence (3 * d));

        for (int ch = 0; ch < 2; ++ch)
        {
            const float peak = after.getMagnitude (ch, 0, after.getNumSamples());
            if (clear == Clear::editor)
                EXPECT_GT (peak, 0.01f) << "channel " << ch << ": the fixture sees the filters' tail";
            else
                EXPECT_EQ (peak, 0.0f) << "channel " << ch;
        }
    }
}

TEST (SimpleDelayFadeInClear, RecordFadeRisesOverTheOutputRampAtEveryRate)
{
    // The first echo after a fade-in clear is the echo of the input times (k + 1) / L for the k-th sample
    // after the clear and 1 from k = L - 1 on, with L = floor (0.03f x rate): a fresh engine given the input
    // already faded that way echoes the same. No L is a multiple of the blocks' 64 samples, so the fade
    // ends inside a block. A length one sample off would differ by about 1 / L of the echo.
    struct Case { double rate; int channels; };
    for (const auto& c : { Case { 44100.0, 2 }, Case { 96000.0, 2 }, Case { 48000.0, 1 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.channels << " channel(s)");
        const int d = delaySamples (c.rate), fade = fadeSamples (c.rate), lead = d + 50;
        ASSERT_NE (fade % 64, 0);

        DelayRig faded (eighthNote, c.channels, true, c.rate), reference (eighthNote, c.channels, true, c.rate);
        faded.render (tone (c.channels, lead, 0, c.rate));
        faded.params.fadeInClearRequest.store (true);

        auto input = tone (c.channels, 2 * d, lead, c.rate);
        const auto out = faded.render (input);

        for (int k = 0; k < fade; ++k)
            for (int ch = 0; ch < c.channels; ++ch)
                input.setSample (ch, k, input.getSample (ch, k) * ((float) (k + 1) / (float) fade));
        const auto expected = reference.render (input);

        for (int ch = 0; ch < c.channels; ++ch)
        {
            EXPECT_EQ (qvtest::firstAbove (out, ch, 0.0f), d);
            EXPECT_GT (expected.getMagnitude (ch, d, d), 0.1f);
            for (int i = d; i < 2 * d; ++i)
                ASSERT_NEAR (out.getSample (ch, i), expected.getSample (ch, i), 1.0e-6f) << "channel " << ch << ", sample " << i;
        }
    }
}
