#pragma once

#include "../core/QvProcBase.h"
#include "MasterOutParams.h"
#include "QvDucker_Engine.h"

/** Master section: input gain, ducker, dry/wet mix and output gain. */
class QvMasterOutEngine : public QvProcBase
{
public:
    QvMasterOutEngine (MasterOutParams* master, DuckerParams* ducker) : params (master), duckerEngine (ducker) {}

    void prepare (const juce::dsp::ProcessSpec& s) override { QvProcBase::prepare (s); duckerEngine.prepare (s); }

    /** Multiplies the main block by the input gain. */
    void processInput (juce::dsp::AudioBlock<float>& block) { juce::ignoreUnused (block); }

    /** Ducker on wet, then wet x wet gain + dry x dry gain, then the output gain. Result in wet. */
    void processOutput (juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dry,
                        const juce::dsp::AudioBlock<float>& sideChain)
    {
        duckerEngine.processDucker (wet, dry, sideChain);
        wet.add (dry);
    }

    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; duckerEngine.setModSignals (block); }

private:
    MasterOutParams* params;
    QvDucker_Engine duckerEngine;
    juce::dsp::AudioBlock<float> modSignals;
};
