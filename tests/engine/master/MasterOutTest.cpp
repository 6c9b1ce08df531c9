#include "engine/master/QvMasterOutEngine.h"
#include <gtest/gtest.h>

namespace
{
    juce::AudioBuffer<float> constant (int channels, int n, float value)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, n);
        return b;
    }

    struct MasterRig
    {
        explicit MasterRig (double sampleRate = 44100.0)
        {
            params.buildParameterIds();
            ducker.buildParameterIds();
            engine.prepare ({ sampleRate, 2048, 2 });
        }

        /** Input gain over a block of ones; returns the block. */
        juce::AudioBuffer<float> input (int n)
        {
            auto b = constant (2, n, 1.0f);
            juce::dsp::AudioBlock<float> block (b);
            engine.processInput (block);
            return b;
        }

        /** Mix and output gain of a wet block of ones and a dry block of twos; returns the result. */
        juce::AudioBuffer<float> output (int n)
        {
            auto wet = constant (2, n, 1.0f), dry = constant (2, n, 2.0f);
            juce::AudioBuffer<float> side (1, n);
            side.clear();
            juce::dsp::AudioBlock<float> w (wet), d (dry), s (side);
            engine.processOutput (w, d, s);
            return wet;
        }

        MasterOutParams params;
        DuckerParams ducker;
        QvMasterOutEngine engine { &params, &ducker };
    };
}

TEST (MasterOutParams, IdsAndStoreRules)
{
    MasterOutParams p;
    p.buildParameterIds();
    const juce::StringArray expected { "master_in", "master_mix", "master_out",
        "master_in_modsrc1", "master_in_modsrc2", "master_in_moddep1", "master_in_moddep2",
        "master_mix_modsrc1", "master_mix_modsrc2", "master_mix_moddep1", "master_mix_moddep2",
        "master_out_modsrc1", "master_out_modsrc2", "master_out_moddep1", "master_out_moddep2" };
    EXPECT_EQ (p.getParameterIds(), expected);

    EXPECT_TRUE (p.handleParameter ("master_in", 0.73f));
    EXPECT_EQ (p.inputGain.load(), 0.73f);
    p.setParameter ("master_mix_modsrc2", 2.9f);
    EXPECT_EQ (p.targets[MasterOutParams::tMix].slots[1].source.load(), 2);
    EXPECT_FALSE (p.targets[MasterOutParams::tMix].active.load()); // depth still 0
    p.setParameter ("master_mix_moddep2", -0.5f);
    EXPECT_NEAR (p.targets[MasterOutParams::tMix].slots[1].depth.load(), -0.4061f, 1e-4f); // through curve 1
    EXPECT_TRUE (p.targets[MasterOutParams::tMix].active.load());
    p.setParameter ("master_mix_modsrc2", -0.5f);
    EXPECT_EQ (p.targets[MasterOutParams::tMix].slots[1].source.load(), 0);
    EXPECT_FALSE (p.targets[MasterOutParams::tMix].active.load());

    for (const char* foreign : { "master_lim", "master_byp", "Master_in", "duck_on" })
        EXPECT_FALSE (p.handleParameter (foreign, 1.0f)) << foreign;
    EXPECT_EQ (p.mix.load(), 0.5f);
    EXPECT_EQ (p.outputGain.load(), 0.5f);
}

TEST (MasterOut, GainLawAndRampLength)
{
    // -16 dB .. +16 dB over 0..1; a change glides over floor(rate x 0.005f) samples.
    struct Case { double rate; int steps; float value; float gain; };
    const Case cases[] = {
        { 44100.0, 220, 0.0f, 0.15849f }, { 44100.0, 220, 1.0f, 6.3096f },
        { 48000.0, 239, 0.0f, 0.15849f }, { 48000.0, 239, 0.75f, 2.5119f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, value " << c.value);
        MasterRig rig (c.rate);
        rig.params.setParameter ("master_in", c.value);
        const auto out = rig.input (400);

        EXPECT_NEAR (out.getSample (0, 0), 1.0f + (c.gain - 1.0f) / (float) c.steps, 1e-4f);
        EXPECT_NE (out.getSample (1, c.steps - 2), out.getSample (1, c.steps - 1));
        EXPECT_NEAR (out.getSample (1, c.steps - 1), c.gain, 1e-4f * c.gain);
        EXPECT_EQ (out.getSample (1, c.steps), out.getSample (1, c.steps - 1));
        EXPECT_EQ (out.getSample (0, 399), out.getSample (1, 399));
    }

    MasterRig unity;
    const auto out = unity.input (8);
    EXPECT_EQ (out.getSample (0, 7), 1.0f); // 0.5 is exactly 0 dB
}

TEST (MasterOut, MixLawAndOutputGain)
{
    // Settled output for wet = 1 and dry = 2: (wet x mix + dry x (1 - mix)) x output gain.
    struct Case { float mix, out, expected; };
    const Case cases[] = {
        { 0.5f, 0.5f, 1.5f },                 // defaults: both halved
        { 0.0f, 0.5f, 2.0f },                 // dry only
        { 1.0f, 0.5f, 1.0f },                 // wet only
        { 0.25f, 0.5f, 0.25f + 1.5f },
        { 0.0f, 1.0f, 2.0f * 6.3096f },
        { 1.0f, 0.0f, 0.15849f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix << " out " << c.out);
        MasterRig rig;
        rig.params.setParameter ("master_mix", c.mix);
        rig.params.setParameter ("master_out", c.out);
        rig.input (1);                        // the block is read with the input stage
        const auto out = rig.output (300);
        EXPECT_NEAR (out.getSample (0, 299), c.expected, 1e-4f * c.expected);
        EXPECT_NEAR (out.getSample (1, 299), c.expected, 1e-4f * c.expected);
    }
}

TEST (MasterOut, ChangeDuringARampGlidesOnFromTheCurrentValue)
{
    MasterRig rig;
    rig.params.setParameter ("master_in", 1.0f);
    const float reached = rig.input (100).getSample (0, 99);
    EXPECT_NEAR (reached, 1.0f + 100.0f * (6.3096f - 1.0f) / 220.0f, 1e-3f);

    rig.params.setParameter ("master_in", 0.0f);
    const auto next = rig.input (300);
    EXPECT_NEAR (next.getSample (0, 0), reached + (0.15849f - reached) / 220.0f, 1e-3f);
    EXPECT_NEAR (next.getSample (0, 219), 0.15849f, 1e-5f);
}
