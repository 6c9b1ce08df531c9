#include "tests/support/ProcessorFixture.h"
#include <algorithm>

namespace
{
    /** A host that plays at a fixed tempo from a given position. */
    struct PlayingHost : juce::AudioPlayHead
    {
        double bpm = 133.0, ppq = 0.0;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            return info;
        }
    };

    juce::AudioBuffer<float> noise (int samples)
    {
        juce::Random r (42);
        juce::AudioBuffer<float> b (3, samples);
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < samples; ++i)
                b.setSample (ch, i, r.nextFloat() - 0.5f);
        return b;
    }

    bool modSignalsAllZero (QvtesselAudioProcessor& p)
    {
        const auto block = p.getMainEngine().getModSignals();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            for (size_t i = 0; i < block.getNumSamples(); ++i)
                if (block.getSample ((int) ch, (int) i) != 0.0f)
                    return false;
        return true;
    }
}

TEST (ModFrameworkInProcessor, ModulationSettingsLeaveTheOutputUnchanged)
{
    PlayingHost host;
    QvtesselAudioProcessor plain, modulated;
    for (auto* p : { &plain, &modulated })
    {
        p->setPlayHead (&host);
        p->prepareToPlay (48000.0, 256);
    }

    // Unit and macro settings, stored in the processor's blocks (no host parameter reaches them).
    std::vector<ParamBlock*> blocks { &modulated.getMacroValues() };
    for (int u = 0; u < 4; ++u)
        for (ParamBlock* block : { static_cast<ParamBlock*> (&modulated.getLfoParams (u)), static_cast<ParamBlock*> (&modulated.getEnvParams (u)),
                                   static_cast<ParamBlock*> (&modulated.getStepLfoParams (u)), static_cast<ParamBlock*> (&modulated.getPteParams (u)),
                                   static_cast<ParamBlock*> (&modulated.getSahParams (u)) })
            blocks.push_back (block);
    const std::pair<const char*, float> changes[] = {
        { "mod1_lfo_rate", 0.9f }, { "mod1_lfo_wid", 1.0f }, { "mod2_env_gain", 1.0f }, { "mod3_slfo_vl1", 1.0f },
        { "mod4_sah_srcwave", 4.0f }, { "mod2_ptenv_sync", 1.0f }, { "macro1", 0.8f }, { "macro4", -0.6f } };
    for (const auto& [id, value] : changes)
        ASSERT_EQ (std::count_if (blocks.begin(), blocks.end(), [id = juce::String (id), value = value] (ParamBlock* b)
                                  { return b->handleParameter (id, value); }), 1) << id;
    ASSERT_FLOAT_EQ (modulated.getLfoParams (0).rate.load(), 0.9f);
    ASSERT_FLOAT_EQ (modulated.getMacroValues().values[0].load(), 0.8f);
    PteParams::Table table;
    table.fill (1.0f);
    modulated.getPteParams (1).setTable (table);
    modulated.getUnitTypeSlots().types[0].store (3);

    auto a = noise (48000), b = noise (48000);
    qvtest::runBlocks (plain, a, 256);
    qvtest::runBlocks (modulated, b, 256);

    ASSERT_GT (a.getMagnitude (0, 24000, 24000), 0.01f);   // the comparison is over sound, not silence
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << ch << " " << i;

    // The framework was prepared and kept in tempo all the same.
    for (auto* p : { &plain, &modulated })
    {
        EXPECT_TRUE (modSignalsAllZero (*p));
        auto& handler = p->getMainEngine().getModHandler();
        EXPECT_EQ (handler.getBpm(), 133.0f);
        for (int u = 0; u < 4; ++u)
            for (int slot = 0; slot < QvTessel_ModUnitEngine::numSlots; ++slot)
            {
                EXPECT_EQ (handler.getUnit (u).getEngine (slot).getBpm(), 133.0f);
                EXPECT_EQ (handler.getUnit (u).getEngine (slot).getSpec().sampleRate, 48000.0);
            }
    }
}
