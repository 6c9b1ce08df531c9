#pragma once

#include "engine/mod/QvTessel_ModHandler.h"
#include <gtest/gtest.h>

namespace modtest
{
    /** The processor-side records a modulation handler is built from, IDs built as the processor does. */
    struct UnitBlocks
    {
        std::array<LfoParams, 4> lfo;
        std::array<EnvParams, 4> env;
        std::array<StepLfoParams, 4> step;
        std::array<PteParams, 4> pte;
        std::array<SahParams, 4> sah;
        MacroValues macros;
        ModUnitTypeSlots types;

        UnitBlocks()
        {
            for (int u = 0; u < 4; ++u)
            {
                lfo[(size_t) u].buildParameterIds (u);
                env[(size_t) u].buildParameterIds (u);
                step[(size_t) u].buildParameterIds (u);
                pte[(size_t) u].buildParameterIds (u);
                sah[(size_t) u].buildParameterIds (u);
            }
            macros.buildParameterIds();
        }

        std::unique_ptr<QvTessel_ModHandler> makeHandler()
        {
            auto ptrs = [] (auto& blocks) { std::array<std::remove_reference_t<decltype (blocks[0])>*, 4> p; for (size_t i = 0; i < 4; ++i) p[i] = &blocks[i]; return p; };
            auto l = ptrs (lfo); auto e = ptrs (env); auto s = ptrs (step); auto t = ptrs (pte); auto h = ptrs (sah);
            return std::make_unique<QvTessel_ModHandler> (l.data(), e.data(), s.data(), t.data(), h.data(), &macros, &types);
        }
    };

    /** A zeroed block of channels x samples over its own storage. */
    struct Buffer
    {
        juce::HeapBlock<char> storage;
        juce::dsp::AudioBlock<float> block;

        Buffer (size_t channels, size_t samples) : block (storage, channels, samples) { block.clear(); }

        float* operator[] (size_t channel) { return block.getChannelPointer (channel); }
    };

    inline juce::dsp::ProcessSpec spec (double rate, juce::uint32 blockSize = 512) { return { rate, blockSize, 2 }; }

    /** Renders one block through an engine with no audio inputs. */
    inline void render (QvMod2_EngineBase& engine, juce::dsp::AudioBlock<float>& out, int n, float ppq = 0.0f,
                        bool playing = false, int trigger = -1, bool hold = false)
    {
        juce::dsp::AudioBlock<float> none;
        engine.renderBlock (out, none, none, ppq, playing, trigger, hold, n);
    }
}
