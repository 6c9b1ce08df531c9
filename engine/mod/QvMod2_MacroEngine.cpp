/*
 * Each block picks up the shared macro values as new ramp targets and writes one ramp per output
 * channel; prepare() sets the ramp length that this smoothing uses.
 */
#include "QvMod2_MacroEngine.h"

void QvMod2_MacroEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    QvMod2_EngineBase::prepare (s);
    for (auto& r : ramps)
        r.reset (s.sampleRate, 0.01);   // floor(rate x 0.01) steps, in double: 480 at 48 kHz
}

void QvMod2_MacroEngine::updateFromParams()
{
    for (auto& r : ramps)
        r.setCurrentAndTargetValue (0.0f);
}

void QvMod2_MacroEngine::renderMacro (Block& out)
{
    for (int m = 0; m < numMacros; ++m)
    {
        const float v = macros->values[(size_t) m].load();
        if (v != ramps[(size_t) m].getTargetValue())
            ramps[(size_t) m].setTargetValue (v);
    }

    // Multiplying ones by a ramp leaves the ramp itself in the channel.
    out.fill (1.0f);
    const auto channels = juce::jmin ((size_t) numMacros, out.getNumChannels());
    for (size_t m = 0; m < channels; ++m)
    {
        auto channel = out.getSingleChannelBlock (m);
        channel.multiplyBy (ramps[m]);
    }
}
