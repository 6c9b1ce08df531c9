#pragma once

#include "../core/QvProcBase.h"
#include "EqParams.h"

/** Three-band equaliser stage. */
class Qv3BandEQ : public QvProcBase
{
public:
    explicit Qv3BandEQ (EqParams* p) : params (p) {}
    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; }

private:
    EqParams* params;
    juce::dsp::AudioBlock<float> modSignals;
};
