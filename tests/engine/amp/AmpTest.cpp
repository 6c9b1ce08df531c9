#include "engine/amp/QvAmpEngine.h"
#include <gtest/gtest.h>

namespace
{
    float fromDb (double dB) { return (float) std::pow (10.0, dB / 20.0); }

    struct Amp
    {
        explicit Amp (double rate = 44100.0, juce::uint32 channels = 2)
        {
            params.buildParameterIds();
            engine.prepare ({ rate, 512, channels });
            this->channels = (int) channels;
        }

        /** Processes n samples of constant 1 on every channel and returns the output. */
        juce::AudioBuffer<float> run (int n)
        {
            juce::AudioBuffer<float> b (channels, n);
            for (int ch = 0; ch < channels; ++ch)
                juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0f, n);
            juce::dsp::AudioBlock<float> block (b);
            engine.process (juce::dsp::ProcessContextReplacing<float> (block));
            return b;
        }

        /** Settles the ramps at the given values and returns the output of a following block. */
        juce::AudioBuffer<float> settle (float volume, float pan)
        {
            params.setParameter ("amp_vol", volume);
            params.setParameter ("amp_pan", pan);
            run (512);
            return run (64);
        }

        AmpParams params;
        QvAmpEngine engine { &params };
        int channels = 2;
    };
}

TEST (AmpParams, IdsAndSlots)
{
    AmpParams p;
    p.buildParameterIds();
    const juce::StringArray expected { "amp_vol", "amp_pan", "amp_vol_modsrc1", "amp_vol_modsrc2", "amp_vol_moddep1",
                                       "amp_vol_moddep2", "amp_pan_modsrc1", "amp_pan_modsrc2", "amp_pan_moddep1", "amp_pan_moddep2" };
    EXPECT_EQ (p.getParameterIds(), expected);

    p.setParameter ("amp_pan_modsrc1", 8.7f);
    p.setParameter ("amp_pan_moddep1", 0.25f);
    EXPECT_EQ (p.targets[AmpParams::tPan].slots[0].source.load(), 8);
    EXPECT_NEAR (p.targets[AmpParams::tPan].slots[0].depth.load(), 0.1031f, 1e-4f);
    EXPECT_TRUE (p.targets[AmpParams::tPan].active.load());
    EXPECT_FALSE (p.targets[AmpParams::tVolume].active.load());
    EXPECT_FALSE (p.handleParameter ("amp_gain", 1.0f));
}

TEST (Amp, VolumeAndPanLaws)
{
    struct Case { float volume, pan; double dB; float left, right; };
    const Case cases[] = {
        { 0.5f,  0.5f,  0.0,     1.0f, 1.0f },
        { 0.0f,  0.5f, -32.0,    1.0f, 1.0f },    // the bottom is -32 dB, not silence
        { 0.25f, 0.5f, -7.7485,  1.0f, 1.0f },    // (0.5^0.4) x 32 - 32
        { 0.75f, 0.5f,  8.0,     1.0f, 1.0f },
        { 1.0f,  0.5f,  16.0,    1.0f, 1.0f },
        { 0.5f,  0.0f,  0.0,     1.0f, 0.0f },
        { 0.5f,  0.25f, 0.0,     1.0f, 0.5f },
        { 0.5f,  0.75f, 0.0,     0.5f, 1.0f },
        { 0.5f,  1.0f,  0.0,     0.0f, 1.0f },
        { 1.0f,  0.9f,  16.0,    0.2f, 1.0f },
    };
    for (const auto& c : cases)
    {
        Amp a;
        const auto out = a.settle (c.volume, c.pan);
        const float g = fromDb (c.dB);
        EXPECT_NEAR (out.getSample (0, 63), g * c.left, 1e-4f * g) << c.volume << " " << c.pan;
        EXPECT_NEAR (out.getSample (1, 63), g * c.right, 1e-4f * g) << c.volume << " " << c.pan;
    }
}

TEST (Amp, VolumeChangeRampsLinearlyOverThreeMilliseconds)
{
    struct Case { double rate; int steps; };
    for (const auto& c : { Case { 44100.0, 132 }, Case { 48000.0, 144 } })
    {
        Amp a (c.rate);
        a.settle (0.5f, 0.5f);
        a.params.setParameter ("amp_vol", 1.0f);
        const auto out = a.run (300);
        const float top = fromDb (16.0);
        for (int i = 0; i < 300; ++i)
        {
            const float expected = i < c.steps ? 1.0f + (top - 1.0f) * (float) (i + 1) / (float) c.steps : top;
            ASSERT_NEAR (out.getSample (0, i), expected, 1e-4f) << c.rate << " " << i;
            ASSERT_EQ (out.getSample (1, i), out.getSample (0, i));
        }
    }
}

TEST (Amp, FirstBlockFadesInAndALaterPrepareDoesNot)
{
    Amp a;
    const auto first = a.run (200);
    for (int i = 0; i < 200; ++i)
        ASSERT_NEAR (first.getSample (1, i), std::min (1.0f, (float) (i + 1) / 132.0f), 1e-5f) << i;

    a.engine.prepare ({ 48000.0, 512, 2 });
    const auto after = a.run (16);
    EXPECT_EQ (after.getSample (0, 0), 1.0f);
    EXPECT_EQ (after.getSample (1, 0), 1.0f);
}

TEST (Amp, ChannelCountsOtherThanStereo)
{
    // Volume reaches every channel; the pan touches channel 0, and channel 1 only in a stereo block.
    const float volume = fromDb (8.0);
    for (const juce::uint32 channels : { 1u, 3u })
    {
        Amp a (44100.0, channels);
        const auto out = a.settle (0.75f, 0.25f);   // left 1, right 0.5 in stereo
        a.settle (0.75f, 0.75f);                     // left 0.5
        const auto moved = a.run (8);
        EXPECT_NEAR (out.getSample (0, 7), volume, 1e-4f);
        EXPECT_NEAR (moved.getSample (0, 7), volume * 0.5f, 1e-4f);
        for (int ch = 1; ch < (int) channels; ++ch)
            EXPECT_NEAR (moved.getSample (ch, 7), volume, 1e-4f) << channels << " " << ch;
    }
}
