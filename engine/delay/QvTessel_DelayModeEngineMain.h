#pragma once

#include "../core/QvProcBase.h"
#include "../params/DelayModeParams.h"

/** The delay-mode engine: always runs the simple delay in this edition. */
class QvTessel_DelayModeEngineMain : public QvProcBase
{
public:
    explicit QvTessel_DelayModeEngineMain (DelayModeParams* params) : delayParams (params) {}

    void prepare (const juce::dsp::ProcessSpec& s) override { QvProcBase::prepare (s); }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; }
    void setBpm (float bpm) { tempo = bpm; }

private:
    DelayModeParams* delayParams;
    juce::dsp::AudioBlock<float> modSignals;
    float tempo = 120.0f;
};
