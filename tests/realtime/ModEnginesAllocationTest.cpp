// The modulation engines allocate nothing while they render and take the tempo, also while their
// settings move (swing curve rebuilt, rates and step rates remade, a new table handed over).
#include "AllocationCounter.h"
#include "engine/mod/ModTestSupport.h"
#include <gtest/gtest.h>

TEST (RealTime, ModulationEnginesAllocateNothing)
{
    modtest::UnitBlocks blocks;
    auto& lfo = blocks.lfo;
    auto& env = blocks.env;
    auto& step = blocks.step;
    auto& pte = blocks.pte;
    auto& sah = blocks.sah;
    auto& macros = blocks.macros;
    auto handlerOwner = blocks.makeHandler();
    auto& handler = *handlerOwner;
    handler.prepare ({ 48000.0, 512, 2 });

    juce::AudioBuffer<float> outBuffer (4, 512), input (2, 512), side (1, 512);
    PteParams::Table table;

    for (int block = 0; block < 300; ++block)
    {
        const float x = 0.5f + 0.45f * std::sin ((float) block * 0.1f);
        const float on = (block / 23) % 2 == 0 ? 1.0f : 0.0f;
        lfo[0].handleParameter ("mod1_lfo_rate", x);
        lfo[0].handleParameter ("mod1_lfo_jit", x);
        lfo[0].handleParameter ("mod1_lfo_smth", x);
        lfo[0].handleParameter ("mod1_lfo_sync", on);
        lfo[0].handleParameter ("mod1_lfo_sat", on);
        env[0].handleParameter ("mod1_env_hp", x);
        env[0].handleParameter ("mod1_env_delay", x);
        env[0].handleParameter ("mod1_env_sc", on);
        step[0].handleParameter ("mod1_slfo_swg", x);
        step[0].handleParameter ("mod1_slfo_spd", (float) (block % 25));
        step[0].handleParameter ("mod1_slfo_m1_r3", (float) (block % 26));
        step[0].handleParameter ("mod1_slfo_vl" + juce::String (1 + block % 16), x);
        sah[0].handleParameter ("mod1_sah_srcwave", (float) (block % 5));
        sah[0].handleParameter ("mod1_sah_dstrate", x);
        sah[0].handleParameter ("mod1_sah_smth", x);
        macros.handleParameter ("macro2", x);
        if (block % 40 == 0)
        {
            table.fill (x);
            pte[0].setTable (table);   // the message thread's part of the hand-over
        }

        const int n = 1 + (block * 97) % 512;
        for (int i = 0; i < n; ++i)
        {
            input.setSample (0, i, std::sin ((float) (block * 512 + i) * 0.05f));
            input.setSample (1, i, input.getSample (0, i));
            side.setSample (0, i, input.getSample (0, i) * 0.5f);
        }

        juce::dsp::AudioBlock<float> outBlock (outBuffer), inBlock (input), sideBlock (side);
        auto out = outBlock.getSubBlock (0, (size_t) n).getSingleChannelBlock (0);
        auto in = inBlock.getSubBlock (0, (size_t) n);
        auto sc = sideBlock.getSubBlock (0, (size_t) n);
        auto macroOut = outBlock.getSubBlock (0, (size_t) n);

        qvtest::AllocationScope scope;
        handler.setBpm (100.0f + (float) (block % 7));
        auto& unit = handler.getUnit (0);
        for (int slot = 0; slot < QvTessel_ModUnitEngine::numSlots; ++slot)
            unit.getEngine (slot).renderBlock (out, in, sc, (float) block * 0.1f, true, block % 50 == 0 ? n / 2 : -1,
                                               block % 30 == 0, n);
        handler.getMacroEngine().renderMacro (macroOut);
        ASSERT_EQ (scope.count(), 0u) << "block " << block;
    }
}
