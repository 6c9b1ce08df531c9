/*
 * Runs sine tones and single values through a stereo engine with input and output gain, a curve or
 * table shaper, a dry/wet mix and an on/off crossfade. Values are written to the parameter object,
 * and the engine picks them up when it processes or when updateParameters is called directly.
 * Processing is in place, so tests keep a copy of the input to compare with. Gain ramps and the
 * crossfade continue from one run to the next; tests of a settled state therefore first run a
 * settling tone and then continue it with a matching offset.
 */
#include "engine/waveshaper/QvWaveShaperEngine.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
    struct Rig
    {
        explicit Rig (double rate, int maxBlock = 256)
        {
            params.buildParameterIds();
            engine.prepare ({ rate, (juce::uint32) maxBlock, 2 });
        }

        // Cuts the buffer into consecutive blocks, with a shorter last one if needed: 4000 samples
        // in blocks of 256 make 15 full blocks and one of 160. A blockSize above the prepared
        // maximum is passed on as it is, so the engine has to cope with it.
        void run (juce::AudioBuffer<float>& buffer, int blockSize)
        {
            for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
            {
                const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
                auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t) start, (size_t) n);
                engine.process (juce::dsp::ProcessContextReplacing<float> (block));
            }
        }

        void set (const char* id, float value) { params.setParameter (id, value); }

        // Declared before the engine, which is built from it, and so also destroyed after it.
        WaveShaperParams params;
        QvWaveShaperEngine engine { params };
    };

    /** Two different sines, phase-shifted so no sample is zero. */
    juce::AudioBuffer<float> tone (int samples, double rate, int offset = 0, float peak = 0.6f)
    {
        juce::AudioBuffer<float> b (2, samples);
        for (int i = 0; i < samples; ++i)
        {
            // The offset continues an earlier tone without a jump in phase: tone (512, rate,
            // 24000) starts where a 24000-sample tone ended.
            const double t = (double) (i + offset) / rate;
            b.setSample (0, i, (float) (peak * std::sin (2.0 * juce::MathConstants<double>::pi * 441.0 * t + 0.3)));
            b.setSample (1, i, (float) (peak * std::sin (2.0 * juce::MathConstants<double>::pi * 303.0 * t + 1.1)));
        }
        return b;
    }

    // Stricter than comparing floats, since 0.0 and -0.0 differ here. The sizes come from a, so b
    // must be at least as large.
    bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;
        return true;
    }

    /** The last sample index at which any channel differs from the reference, or -1. */
    int lastDifference (const juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& in)
    {
        int last = -1;
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                if (out.getSample (ch, i) != in.getSample (ch, i))
                    last = juce::jmax (last, i);
        return last;
    }
}

TEST (QvWaveShaperEngine, OffAndSettledReturnsTheInputBitForBit)
{
    for (int blockSize : { 1, 64, 256, 1000 }) // 1000 exceeds the prepared block size
    {
        Rig rig (48000.0);
        // The other settings are far from neutral, so any trace of the processed path would change
        // the bits.
        rig.set ("ws_onoff", 0.0f);
        rig.set ("ws_out", -1.0f);
        rig.set ("ws_curv", 0.8f);
        rig.set ("ws_mix", 0.5f);

        const auto input = tone (4000, 48000.0);
        auto buffer = input;
        rig.run (buffer, blockSize);
        EXPECT_TRUE (sameBits (buffer, input)) << blockSize;
    }
}

TEST (QvWaveShaperEngine, OnWithMixZeroGivesTheGainedDryPath)
{
    struct Case { float input, output; };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 0.5f, 0.0f }, Case { 0.0f, -0.5f }, Case { 0.25f, 0.25f } })
    {
        Rig rig (48000.0);
        rig.set ("ws_mix", 0.0f);
        // A strong curve would show up at once if any of the shaped signal reached the output at
        // mix 0.
        rig.set ("ws_curv", 0.9f);
        rig.set ("ws_in", c.input);
        rig.set ("ws_out", c.output);

        auto settle = tone (24000, 48000.0); // 0.5 s: past the 0.3 s fade-in and the gain ramps
        rig.run (settle, 256);

        const auto input = tone (512, 48000.0, 24000);
        auto buffer = input;
        rig.run (buffer, 256);

        // A full unit of either gain is 12 dB and the two add up: 0.5 alone or 0.25 + 0.25 gives 6
        // dB, a factor of about 1.995, and -0.5 gives about 0.501.
        const float gain = std::pow (10.0f, (c.input + c.output) * 12.0f / 20.0f);
        if (c.input == 0.0f && c.output == 0.0f)
            EXPECT_TRUE (sameBits (buffer, input));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_NEAR (buffer.getSample (ch, i), input.getSample (ch, i) * gain, 2e-6f)
                    << c.input << " " << c.output << " at " << i;
    }
}

TEST (QvWaveShaperEngine, SwitchingOffCrossfadesToTheInputOverPointThreeSeconds)
{
    struct Case { double rate; int steps; float inputGain; }; // steps = floor(rate x 0.3f)
    for (const auto& c : { Case { 44100.0, 13230, 0.0f }, Case { 48000.0, 14400, 0.0f }, Case { 96000.0, 28800, 0.0f },
                           Case { 48000.0, 14400, 0.5f } }) // the input gain belongs to the processed side only
    {
        Rig rig (c.rate);
        rig.set ("ws_in", c.inputGain);
        // Keeping the two sides far apart lets even the last step but one of the ramp show as a
        // difference from the input.
        rig.set ("ws_out", -1.0f); // the processed signal sits 12 dB below the input
        rig.set ("ws_curv", 0.5f);
        // Half a second at any rate, so the 0.3 s fade-in is over before the switch goes off.
        auto settle = tone ((int) c.rate / 2, c.rate);
        rig.run (settle, 256);

        rig.set ("ws_onoff", 0.0f);
        // The 5000 samples after the ramp show that the output then stays exactly on the input.
        const auto input = tone (c.steps + 5000, c.rate, (int) c.rate / 2);
        auto buffer = input;
        rig.run (buffer, 256);

        // The ramp's last step, sample steps - 1 after the switch, lands on the input itself.
        EXPECT_EQ (lastDifference (buffer, input), c.steps - 2) << c.rate << " " << c.inputGain;
    }
}

TEST (QvWaveShaperEngine, SwitchingOnFadesInFromTheInput)
{
    Rig rig (48000.0);
    rig.set ("ws_onoff", 0.0f);
    rig.set ("ws_in", 0.5f);
    rig.set ("ws_out", -1.5f);
    rig.set ("ws_curv", 0.5f);
    auto settle = tone (4800, 48000.0);
    rig.run (settle, 256);

    rig.set ("ws_onoff", 1.0f);
    const auto input = tone (20000, 48000.0, 4800);
    auto buffer = input;
    rig.run (buffer, 256);

    // At 48 kHz the fade takes 14400 samples: the first 8 cover less than a thousandth of it, and
    // those from 15000 on lie past its end.
    float earlyDeviation = 0.0f, lateDeviation = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 20000; ++i)
        {
            const float d = std::abs (buffer.getSample (ch, i) - input.getSample (ch, i));
            if (i < 8)
                earlyDeviation = juce::jmax (earlyDeviation, d);
            else if (i >= 15000)
                lateDeviation = juce::jmax (lateDeviation, d);
        }
    EXPECT_LT (earlyDeviation, 1.0e-3f); // no jump at the switch
    EXPECT_GT (lateDeviation, 0.2f);     // fully processed once the fade is over
}

TEST (QvWaveShaperEngine, TableModeReadsTheShapeAsOneCycle)
{
    struct Case { std::vector<float> shape; float x, expected; };
    const std::vector<float> ramp { 0.0f, 1.0f }, coarseSine { 0.0f, 1.0f, 0.0f, -1.0f };
    // The input is clamped to -1..1 and mapped to position (x + 1) / 2 x size, with linear
    // interpolation that wraps from the last point to the first. For the ramp, x = 0.25 gives
    // position 1.25, a quarter of the way from 1 back to 0, so 0.75. For the sine, 0.75 gives 3.5,
    // halfway between -1 and 0. At x = 1 the position wraps to point 0.
    const Case cases[] = {
        { ramp, -2.0f, 0.0f },  { ramp, -1.0f, 0.0f },  { ramp, -0.5f, 0.5f },  { ramp, 0.0f, 1.0f },
        { ramp, 0.25f, 0.75f }, { ramp, 0.5f, 0.5f },   { ramp, 1.0f, 0.0f },   { ramp, 3.0f, 0.0f },
        { coarseSine, -0.5f, 1.0f }, { coarseSine, 0.0f, 0.0f }, { coarseSine, 0.5f, -1.0f },
        { coarseSine, 0.75f, -0.5f }, { coarseSine, 1.0f, 0.0f },
        { {}, 0.3f, 0.3f }, // no shape yet: the signal passes
    };

    for (const auto& c : cases)
    {
        Rig rig (48000.0);
        rig.set ("ws_mode", 1.0f);
        if (! c.shape.empty())
            ASSERT_TRUE (rig.params.offerShape (juce::Array<float> (c.shape.data(), (int) c.shape.size())));
        // The offered shape only reaches the engine here, which also clears the flag, so this must
        // come before applyTable.
        rig.engine.updateParameters (1);
        EXPECT_FALSE (rig.params.shapeChanged.load());

        float sample = c.x;
        float* channels[] = { &sample };
        juce::dsp::AudioBlock<float> block (channels, 1, 1);
        rig.engine.applyTable (block, 1, 1);
        EXPECT_FLOAT_EQ (sample, c.expected) << c.shape.size() << " points, x " << c.x;
    }
}

TEST (QvWaveShaperEngine, CurveModulationBendsTowardsTheEnds)
{
    struct Case { float curve; int source; float depth, signalMax, expected; };
    // The amount is signal x depth. A positive one moves the curve by that share of the way to 1:
    // 0.5 + 0.5 x 0.5 = 0.75. A negative one moves it towards 0: 0.2 - 0.2 x 0.5 = 0.1.
    const Case cases[] = {
        { 0.5f, 3, 0.5f, 1.0f, 0.75f },
        { 0.5f, 3, -0.5f, 1.0f, 0.25f },
        { 0.2f, 3, -1.0f, 0.5f, 0.1f },
        { 0.9f, 3, 1.0f, 1.0f, 0.999999f },  // clamped at the top
        { 0.0f, 3, -0.5f, 1.0f, 1.0e-6f },   // and at the bottom
        { 0.4f, 0, 1.0f, 1.0f, 0.4f },       // no source: unmodulated
    };

    for (const auto& c : cases)
    {
        Rig rig (48000.0);
        juce::HeapBlock<char> storage;
        juce::dsp::AudioBlock<float> signals (storage, 8, 64);
        // The heap storage starts uninitialised, so the channels not filled below need defined
        // values.
        signals.clear();
        // Sources count from 1, with 0 for none, so source 3 reads channel 2.
        signals.getSingleChannelBlock (2).fill (c.signalMax);
        rig.engine.setModulationSignals (signals);

        rig.params.curve = c.curve;
        rig.params.curveMod.slots[0].source = c.source;
        rig.params.curveMod.slots[0].depth = c.depth;
        // The slots are written directly instead of through setParameter, so their active state is
        // refreshed by hand before the engine reads them.
        rig.params.curveMod.updateActive();
        rig.engine.updateParameters (64);
        EXPECT_FLOAT_EQ (rig.engine.getEffectiveCurve(), c.expected) << c.curve << " " << c.depth;
    }
}

TEST (QvWaveShaperEngine, ModulationAmountTakesEachSourcesLargestValue)
{
    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> signals (storage, 8, 64);
    signals.clear();
    signals.getSingleChannelBlock (0).fill (0.5f);
    signals.getSingleChannelBlock (0).getSubBlock (40, 1).fill (0.9f); // beyond the first 32 samples
    signals.getSingleChannelBlock (4).fill (0.8f);
    // All values are negative, so the expected -0.2 shows that the maximum is signed and does not
    // start from zero.
    signals.getSingleChannelBlock (7).fill (-0.2f);

    struct Case { int s1, s2; float d1, d2; int n; float expected; };
    // Each source adds its largest value in the first n samples times its depth, and the sum is
    // clamped just inside -1..1. With 64 samples the peak at index 40 counts, 0.9 x 0.5 = 0.45;
    // with 32 it does not, 0.5 x 0.5 = 0.25. Sources 1 and 5 sum to 0.25 + 0.8 = 1.05 and are
    // clamped. Source 0 and source 9, beyond the eight channels, add nothing.
    const Case cases[] = {
        { 1, 0, 0.5f, 1.0f, 32, 0.25f },
        { 1, 0, 0.5f, 0.0f, 64, 0.45f },
        { 1, 5, 0.5f, 1.0f, 32, 0.999999f },
        { 5, 5, -1.0f, -1.0f, 32, -0.999999f },
        { 8, 0, 1.0f, 0.0f, 32, -0.2f },
        { 1, 1, 0.0f, 0.0f, 32, 0.0f },
        { 0, 9, 1.0f, 1.0f, 32, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (QvWaveShaperEngine::readModulationAmount (signals, c.s1, c.s2, c.d1, c.d2, c.n), c.expected)
            << c.s1 << " " << c.s2 << " " << c.d1 << " " << c.d2 << " " << c.n;
}

TEST (QvWaveShaperEngine, QuietSignalsGetTheSoftClippersSmallSignalGainAtEveryRate)
{
    // No drive: 1.5x - 0.5x^3 is a gain of 1.5 for quiet signals; the filters pass 441 Hz and 303 Hz.
    for (double rate : { 22050.0, 32000.0, 44100.0, 96000.0 })
    {
        Rig rig (rate);
        // One second at a peak of 0.05, where the cubic term takes away less than 0.1 percent,
        // well within the tolerance.
        auto buffer = tone ((int) rate, rate, 0, 0.05f);
        const auto input = buffer;
        rig.run (buffer, 256);

        // Only the second half is measured, after the 0.3 s fade-in and the filters' settling.
        const int half = buffer.getNumSamples() / 2;
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (buffer.getRMSLevel (ch, half, half) / input.getRMSLevel (ch, half, half), 1.5f, 0.03f)
                << rate << " channel " << ch;
    }
}

TEST (QvWaveShaperEngine, ALongBlockRunsLikeItsPreparedSizePieces)
{
    Rig whole (48000.0, 128), pieces (48000.0, 128);
    whole.set ("ws_curv", 0.6f);
    pieces.set ("ws_curv", 0.6f);
    whole.set ("ws_mix", 0.7f);
    pieces.set ("ws_mix", 0.7f);

    auto a = tone (2048, 48000.0);
    auto b = a;
    // The 1024-sample blocks are eight times the prepared size, so the engine has to split them
    // into the same 128-sample pieces. The comparison starts at the first sample, so ramps and
    // fades still in progress must advance alike too.
    whole.run (a, 1024);
    pieces.run (b, 128);
    EXPECT_TRUE (sameBits (a, b));
}
