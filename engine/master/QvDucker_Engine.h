#pragma once

#include "../core/QvProcBase.h"
#include "DuckerParams.h"

/** Side-chain ducker on the wet signal. */
class QvDucker_Engine : public QvProcBase
{
public:
    explicit QvDucker_Engine (DuckerParams* p) : params (p) {}

    /** Ducks wet, keyed by the side chain (when switched on and present) or by the dry signal. */
    void processDucker (juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dry,
                        const juce::dsp::AudioBlock<float>& sideChain) { juce::ignoreUnused (wet, dry, sideChain); }

    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; }

private:
    DuckerParams* params;
    juce::dsp::AudioBlock<float> modSignals;
};
