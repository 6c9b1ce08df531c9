// The simple delay checked against numbers worked out from its formulas: time mapping, line scaling
// (x 0.25 in, x 4.05 out), one-pole filters, feedback law K = 1.08 fb^0.75, cross-feedback and ping-pong.
#include "DelayRig.h"
#include "engine/delay/DelayTimeMath.h"

using qvtest::DelayRig;

namespace
{
    constexpr double sr = 44100.0;
    constexpr int quarterAt120 = 22050;

    // Settings for a 1/4 note at 120 bpm on the left (and, linked at offset 0.5, on the right).
    const DelayRig::Settings quarterNote { { "simpl_timel_sync", 1.0f }, { "simpl_timel", 0.55f }, { "simpl_timerng", 1.0f } };

    double cutoffFromKnob (double v, double lo, double hi) { return std::exp (std::log (lo) + (std::log (hi) - std::log (lo)) * v); }
    double onePoleG (double hz) { const double t = std::tan (juce::MathConstants<double>::pi * hz / sr); return t / (1.0 + t); }

    double highPassHz (double knob) { return cutoffFromKnob (knob, 35.0, 1400.0); }
    double lowPassHz (double knob)  { return cutoffFromKnob (knob, 250.0, 17000.0); }

    // Magnitudes of the trapezoidal one-pole filters (bilinear transforms) at a frequency.
    double lowPassGain (double hz, double cutoff)  { const double r = std::tan (juce::MathConstants<double>::pi * hz / sr) / std::tan (juce::MathConstants<double>::pi * cutoff / sr); return 1.0 / std::sqrt (1.0 + r * r); }
    double highPassGain (double hz, double cutoff) { const double r = std::tan (juce::MathConstants<double>::pi * hz / sr) / std::tan (juce::MathConstants<double>::pi * cutoff / sr); return r / std::sqrt (1.0 + r * r); }

    // Small-signal slope of the feedback saturation.
    constexpr double saturationSlope = 2.4555075 / 2.4450665;

    // Default filter knobs are clamped to 0.01 (high-pass) and 0.999999 (low-pass).
    const double settledHighPass = highPassHz (0.01), settledLowPass = lowPassHz (0.999999);

    juce::AudioBuffer<float> silence (int channels, int n) { juce::AudioBuffer<float> b (channels, n); b.clear(); return b; }

    int argMaxAbs (const juce::AudioBuffer<float>& b, int ch, int from, int to)
    {
        int best = from;
        for (int i = from; i < to; ++i)
            if (std::abs (b.getSample (ch, i)) > std::abs (b.getSample (ch, best)))
                best = i;
        return best;
    }
}

TEST (SimpleDelay, SaturationFollowsTanhThenSlowlyPassesOne)
{
    struct Case { float in, out, tolerance; };
    const Case cases[] = { { 0.5f, 0.4617f, 1e-4f }, { 1.0f, 0.7618f, 1e-4f }, { 2.0f, 0.9637f, 1e-4f },
                           { 10.0f, 1.0003f, 1e-4f }, { 100.0f, 1.0067f, 1e-4f }, { 1.0e6f, 1.0081f, 1e-4f } };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (QvTessel_SimpleDelayEngine::saturate (c.in), c.out, c.tolerance) << c.in;
        EXPECT_EQ (QvTessel_SimpleDelayEngine::saturate (-c.in), -QvTessel_SimpleDelayEngine::saturate (c.in)) << c.in;
    }
    EXPECT_EQ (QvTessel_SimpleDelayEngine::saturate (0.0f), 0.0f);
}

TEST (SimpleDelay, FirstEchoOfAnImpulseAtQuarterNote)
{
    struct Case { const char* name; int channels; bool settle; DelayRig::Settings extra; double lineGain, highPassKnob; };
    const Case cases[] = {
        { "stereo, settled", 2, true, {}, 1.0, 0.01 },
        { "mono block", 1, true, {}, 1.0, 0.01 },
        // The first block finds the stored times at 0: the line gain starts its dip toward 0.75 (one step of
        // 44), and the high-pass ramp takes its first of 22 steps from 0 toward 0.01.
        { "first block after prepare", 2, false, {}, 1.0 - 0.25 / 44.0, 0.01 / 22.0 },
        // With the offset modulated, the right time's change leaves the dip heading for 0.7.
        { "first block, offset modulated", 2, false, { { "simpl_offst_modsrc1", 1.0f }, { "simpl_offst_moddep1", 0.5f } },
          1.0 - 0.3 / 44.0, 0.01 / 22.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DelayRig rig (quarterNote, c.channels, c.settle);
        rig.set (c.extra);
        const auto out = rig.renderImpulse (quarterAt120 + 64, 1.0f, 1.0f);

        const double expected = 4.05 * 0.25 * c.lineGain * (1.0 - onePoleG (highPassHz (c.highPassKnob))) * onePoleG (settledLowPass);
        for (int ch = 0; ch < c.channels; ++ch)
        {
            EXPECT_EQ (qvtest::firstAbove (out, ch, 0.0f), quarterAt120) << "channel " << ch;
            EXPECT_NEAR (out.getSample (ch, quarterAt120), expected, 1e-5 * expected) << "channel " << ch;
        }
    }
}

TEST (SimpleDelay, FractionalDelayInterpolatesLinearly)
{
    // Free time 0.5 in the medium range: 0.316228 s, 13945.65 samples. The response must be the integer-delay
    // response moved by exactly that delay: 35 % at 13945 samples and 65 % at 13946.
    DelayRig whole (quarterNote);
    const auto ref = whole.renderImpulse (quarterAt120 + 16, 1.0f, 1.0f);

    DelayRig frac ({ { "simpl_timel", 0.5f }, { "simpl_timerng", 1.0f } });
    const auto out = frac.renderImpulse (14000, 1.0f, 1.0f);

    const double d = DelayTimeMath::freeTimeSeconds (0.5f, 1) * sr;
    const int d0 = (int) d;
    const double f = d - d0;
    for (int k = -1; k < 12; ++k)
    {
        const double h0 = k >= 0 ? ref.getSample (0, quarterAt120 + k) : 0.0;
        const double h1 = k >= 1 ? ref.getSample (0, quarterAt120 + k - 1) : 0.0;
        EXPECT_NEAR (out.getSample (0, d0 + k), (1.0 - f) * h0 + f * h1, 2e-5) << "sample " << d0 + k;
    }
}

TEST (SimpleDelay, RightTimeFollowsOffsetOrItsOwnValue)
{
    struct Case { const char* name; DelayRig::Settings settings; float bpm; int left, right; };
    const Case cases[] = {
        { "offset 0 gives 0.7", { { "simpl_offst", 0.0f } }, 120.0f, quarterAt120, 15435 },
        { "offset 0.5 gives 1.0", { { "simpl_offst", 0.5f } }, 120.0f, quarterAt120, quarterAt120 },
        { "offset 1 gives 1.3", { { "simpl_offst", 1.0f } }, 120.0f, quarterAt120, 28665 },
        { "tempo 90", { { "simpl_offst", 0.5f } }, 90.0f, 29400, 29400 },
        { "unlinked, right free 1.0 in the medium range", { { "simpl_unlink", 1.0f }, { "simpl_timer", 1.0f }, { "simpl_offst", 0.0f } },
          120.0f, quarterAt120, 44100 },
        { "unlinked, right synced 1/8 dotted", { { "simpl_unlink", 1.0f }, { "simpl_timer_sync", 1.0f }, { "simpl_timer", 0.52f } },
          120.0f, quarterAt120, 16538 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DelayRig rig (quarterNote);
        rig.set (c.settings);
        rig.engine->setTempo (c.bpm);
        rig.render (silence (2, 5 * 44100)); // let the new times glide home
        const auto out = rig.renderImpulse (44200, 1.0f, 1.0f);
        EXPECT_EQ (argMaxAbs (out, 0, 0, 44200), c.left);
        EXPECT_EQ (argMaxAbs (out, 1, 0, 44200), c.right);
    }
}

TEST (SimpleDelay, FeedbackRatioAndPolarityPerEcho)
{
    // A quiet 1 kHz burst shorter than the delay: each echo is the previous one times K, the small-signal
    // saturation slope and the two filters' gains at 1 kHz.
    struct Case { float fb, invert; double k; };
    const Case cases[] = {
        { 0.0f, 0.0f, 1.08 * std::pow (0.01, 0.75) },   // never below the 1 % floor: about 3.4 %
        { 0.5f, 0.0f, 1.08 * std::pow (0.5, 0.75) },
        { 0.5f, 1.0f, -1.08 * std::pow (0.5, 0.75) },
        { 1.0f, 0.0f, 1.08 },
        { 1.0f, 1.0f, -1.08 },
    };
    const double hz = 1000.0;
    const double filters = highPassGain (hz, settledHighPass) * lowPassGain (hz, settledLowPass);
    const int window = 1323, skip = 2205; // 30 whole periods, after the filters' onset has died away

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "fb " << c.fb << " inverted " << c.invert);
        DelayRig rig ({ quarterNote.begin()[0], quarterNote.begin()[1], quarterNote.begin()[2],
                        { "simpl_fb", c.fb }, { "simpl_fbinv", c.invert } });
        const auto out = rig.render (qvtest::sineBurst (2, 3 * quarterAt120 + 4410, 4410, hz, 0.02f, 0.02f));

        for (int echo = 1; echo <= 2; ++echo)
        {
            const int a = echo * quarterAt120 + skip, b = a + quarterAt120;
            const double ratio = qvtest::rms (out, 0, b, window) / qvtest::rms (out, 0, a, window);
            EXPECT_NEAR (ratio, std::abs (c.k) * saturationSlope * filters, 3e-3 * std::abs (c.k)) << "echo " << echo;

            double correlation = 0.0;
            for (int i = 0; i < window; ++i)
                correlation += (double) out.getSample (0, a + i) * out.getSample (0, b + i);
            EXPECT_EQ (correlation > 0.0, c.k > 0.0) << "echo " << echo;
        }
    }
}

TEST (SimpleDelay, CrossFeedbackSplitsTheSecondEcho)
{
    // Input on the left only: the second echo is (1 - xfb) on the left and xfb on the right.
    const float amounts[] = { 0.0f /* floor 0.01 */, 0.25f, 0.75f, 1.0f };
    for (const float xfb : amounts)
    {
        SCOPED_TRACE (testing::Message() << "xfb " << xfb);
        DelayRig rig ({ quarterNote.begin()[0], quarterNote.begin()[1], quarterNote.begin()[2], { "simpl_xfb", xfb } });
        const auto out = rig.render (qvtest::sineBurst (2, 2 * quarterAt120 + 4410, 4410, 1000.0, 0.02f, 0.0f));

        EXPECT_EQ (qvtest::rms (out, 1, quarterAt120, 4410), 0.0) << "first echo stays on the left";
        const int start = 2 * quarterAt120 + 2205;
        const double left = qvtest::rms (out, 0, start, 1323), right = qvtest::rms (out, 1, start, 1323);
        const double x = juce::jmax (0.01, (double) xfb);
        EXPECT_GT (left + right, 0.0);
        EXPECT_NEAR (left * x, right * (1.0 - x), 1e-3 * (left + right));
    }
}

TEST (SimpleDelay, PingPongAlternatesLeftRightLeft)
{
    // Offset 1: the right time is 1.3 x 0.5 s = 28665 samples, not halved.
    DelayRig rig ({ quarterNote.begin()[0], quarterNote.begin()[1], quarterNote.begin()[2],
                    { "simpl_offst", 1.0f }, { "simpl_pingpong", 1.0f } });
    const int rightAfter = quarterAt120 + 28665, leftAgain = rightAfter + quarterAt120;
    const auto out = rig.renderImpulse (leftAgain + 100, 1.0f, 0.0f);

    const float peak = std::abs (out.getSample (0, argMaxAbs (out, 0, 0, quarterAt120 + 100)));
    ASSERT_GT (peak, 0.1f);
    EXPECT_EQ (qvtest::firstAbove (out, 0, 0.0f), quarterAt120);
    EXPECT_EQ (qvtest::firstAbove (out, 1, 0.01f * peak), rightAfter);
    EXPECT_EQ (qvtest::firstAbove (out, 0, 0.01f * peak, quarterAt120 + 5000), leftAgain);

    // Unlinked, ping-pong is ignored: only the 1 % cross-feedback reaches the right.
    DelayRig unlinked ({ quarterNote.begin()[0], quarterNote.begin()[1], quarterNote.begin()[2], { "simpl_pingpong", 1.0f },
                         { "simpl_unlink", 1.0f }, { "simpl_timer_sync", 1.0f }, { "simpl_timer", 0.55f } });
    const auto plain = unlinked.renderImpulse (2 * quarterAt120 + 100, 1.0f, 0.0f);
    const float rightPeak = std::abs (plain.getSample (1, argMaxAbs (plain, 1, 0, plain.getNumSamples())));
    EXPECT_GT (rightPeak, 0.0f);
    EXPECT_LT (rightPeak, 0.02f * peak);
}

TEST (SimpleDelay, ClearStopsTheEchoesAtTheNextBlock)
{
    enum class Action { request, reset };
    for (const auto action : { Action::request, Action::reset })
    {
        SCOPED_TRACE (action == Action::request ? "clear request" : "reset");
        DelayRig rig (quarterNote);
        rig.renderImpulse (10000, 1.0f, 1.0f);

        if (action == Action::request)
            rig.params.bufferClearRequest.store (true);
        else
            rig.engine->reset();

        // Only the filters' decayed tail (kept on a clear request) may enter the lines afterwards.
        const auto after = rig.render (silence (2, 2 * quarterAt120));
        EXPECT_EQ (qvtest::firstAbove (after, 0, 1e-6f), -1);
        EXPECT_EQ (qvtest::firstAbove (after, 1, 1e-6f), -1);
        EXPECT_FALSE (rig.params.bufferClearRequest.load());
    }
}

TEST (SimpleDelay, LongestDelayIsTheOldestSampleOfTheRing)
{
    struct Case { double rate; int ring; };
    for (const auto& c : { Case { 44100.0, 224908 }, Case { 48000.0, 244798 } })
    {
        DelayRig rig ({}, 2, false, c.rate);
        EXPECT_EQ (rig.engine->getRingLength(), c.ring) << c.rate;
    }

    // 4/1 at 120 bpm is 8 s, held at 4 s; offset 1 asks 5.2 s on the right, more than the ring holds.
    DelayRig rig ({ { "simpl_timel_sync", 1.0f }, { "simpl_timel", 1.0f }, { "simpl_offst", 1.0f } });
    const auto out = rig.renderImpulse (224908 + 64, 0.0f, 1.0f);
    EXPECT_EQ (qvtest::firstAbove (out, 1, 0.0f), 224908);
    EXPECT_EQ (qvtest::firstAbove (out, 0, 0.0f), -1);
}

TEST (SimpleDelay, TimeGlideIsSmooth)
{
    // A steady 1 kHz tone, then the time knob moves from 316 ms to 282 ms. While the read position glides,
    // the output may change from sample to sample only as fast as the tone played slightly faster allows.
    DelayRig rig ({ { "simpl_timel", 0.5f }, { "simpl_timerng", 1.0f }, { "simpl_fb", 0.0f } });
    const int steadyLength = 30000, glideLength = 90000;
    juce::AudioBuffer<float> tone (2, steadyLength + glideLength);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            tone.setSample (ch, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / sr));

    juce::AudioBuffer<float> steady (tone.getArrayOfWritePointers(), 2, 0, steadyLength);
    juce::AudioBuffer<float> glide (tone.getArrayOfWritePointers(), 2, steadyLength, glideLength);
    const auto before = rig.render (steady);
    rig.set ({ { "simpl_timel", 0.45f } });
    const auto during = rig.render (glide);

    auto maxStep = [] (const juce::AudioBuffer<float>& b, int from)
    {
        float m = 0.0f;
        for (int i = from + 1; i < b.getNumSamples(); ++i)
            m = juce::jmax (m, std::abs (b.getSample (0, i) - b.getSample (0, i - 1)));
        return m;
    };

    const float steadyStep = maxStep (before, 20000);
    ASSERT_GT (steadyStep, 0.0f);
    // The fastest glide rate is about 0.08 samples per sample (two 1 Hz stages over 1516 samples), plus the
    // line-gain dip's per-block steps.
    EXPECT_LT (maxStep (during, 0), 1.25f * steadyStep);
}

TEST (SimpleDelay, TimeGlideReachesItsTarget)
{
    DelayRig rig ({ { "simpl_timel", 0.5f }, { "simpl_timerng", 1.0f } });
    rig.set ({ { "simpl_timel", 0.45f } });
    rig.render (silence (2, 5 * 44100));

    const double target = 0.1 * std::pow (10.0, 0.45) * sr; // 12429.06 samples
    const auto out = rig.renderImpulse (13000, 1.0f, 1.0f);
    EXPECT_NEAR (argMaxAbs (out, 0, 0, 13000), target, 1.0);
    EXPECT_EQ (qvtest::firstAbove (out, 0, 0.0f), (int) target);
}

TEST (SimpleDelay, FullFeedbackWithLoudInputStaysBounded)
{
    struct Case { const char* name; DelayRig::Settings settings; };
    const Case cases[] = {
        { "feedback 1", { { "simpl_fb", 1.0f } } },
        { "inverted, full cross-feedback", { { "simpl_fb", 1.0f }, { "simpl_fbinv", 1.0f }, { "simpl_xfb", 1.0f } } },
        { "ping-pong", { { "simpl_fb", 1.0f }, { "simpl_pingpong", 1.0f }, { "simpl_offst", 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DelayRig rig (c.settings);
        rig.set ({ { "simpl_timel", 0.0f }, { "simpl_timerng", 0.0f } }); // 30 ms: many round trips
        juce::Random random (42);
        juce::AudioBuffer<float> loud (2, 30 * 44100);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < loud.getNumSamples(); ++i)
                loud.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        const auto out = rig.render (loud);
        float peak = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
            {
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i))) << i;
                peak = juce::jmax (peak, std::abs (out.getSample (ch, i)));
            }
        // Line level is at most 0.25 input plus a saturated feedback of about 1.0081, through the filters.
        EXPECT_LT (peak, 4.05f * (0.25f + 1.0081f) * 3.0f);
    }
}

TEST (SimpleDelay, ValuesThatAreNotNumbersDoNotStickOrBreakTheDelay)
{
    // Each value is read in the mode shown; after it returns to a number the echo is back in place.
    struct Case { const char* id; float restore; bool unlinked, synced; };
    const Case cases[] = { { "simpl_timel", 0.5f, false, false }, { "simpl_timel", 0.55f, false, true },
                           { "simpl_timer", 0.5f, true, false },  { "simpl_timer", 0.55f, true, true },
                           { "simpl_offst", 0.5f, false, true },  { "simpl_fb", 0.5f, false, true },
                           { "simpl_xfb", 0.0f, false, true },    { "simpl_hp", 0.0f, false, true },
                           { "simpl_lp", 1.0f, false, true } };

    for (const auto& c : cases)
        for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        {
            SCOPED_TRACE (testing::Message() << c.id << " = " << bad << (c.synced ? ", synced" : ", free"));
            const float sync = c.synced ? 1.0f : 0.0f, time = c.synced ? 0.55f : 0.5f;
            DelayRig rig ({ { "simpl_timerng", 1.0f }, { "simpl_unlink", c.unlinked ? 1.0f : 0.0f },
                            { "simpl_timel_sync", sync }, { "simpl_timel", time }, { "simpl_timer_sync", sync }, { "simpl_timer", time } });
            const int echo = c.synced ? quarterAt120 : 13946; // 0.316228 s
            rig.set ({ { c.id, bad } });
            const auto during = rig.renderImpulse (30000, 1.0f, 1.0f);
            for (int i = 0; i < during.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (during.getSample (0, i)) && std::isfinite (during.getSample (1, i))) << i;

            rig.set ({ { c.id, c.restore } });
            rig.render (rig.silence (5 * 44100));
            const auto after = rig.renderImpulse (quarterAt120 + 64, 1.0f, 1.0f);
            EXPECT_EQ (argMaxAbs (after, 0, 0, after.getNumSamples()), echo);
            EXPECT_EQ (argMaxAbs (after, 1, 0, after.getNumSamples()), echo);
        }
}

TEST (SimpleDelay, BlockLongerThanPreparedRunsAsSeveralBlocks)
{
    DelayRig blockwise (quarterNote), whole (quarterNote);
    const auto expected = blockwise.renderImpulse (quarterAt120 + 100, 1.0f, 1.0f);

    juce::AudioBuffer<float> buffer (2, quarterAt120 + 100);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);
    whole.engine->process (juce::dsp::ProcessContextReplacing<float> (block));

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i)) << ch << " " << i;
}
