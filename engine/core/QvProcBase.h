#pragma once

#include <juce_dsp/juce_dsp.h>

/** Stage interface of the engines: prepare / process / reset over a processing context.
    Subclasses store the spec they were prepared with in `spec`. */
class QvProcBase : public juce::dsp::ProcessorBase
{
public:
    ~QvProcBase() override = default;
    void prepare (const juce::dsp::ProcessSpec& s) override { spec = s; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

protected:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
};
