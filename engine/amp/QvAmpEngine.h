#pragma once

#include "../core/QvProcBase.h"
#include "AmpParams.h"

/** Amp/pan stage. */
class QvAmpEngine : public QvProcBase
{
public:
    explicit QvAmpEngine (AmpParams* p) : params (p) {}
    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; }

private:
    AmpParams* params;
    juce::dsp::AudioBlock<float> modSignals;
};
