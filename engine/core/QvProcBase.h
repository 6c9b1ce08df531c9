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

    /** Audio thread, before the stage's block: the stage starts afresh, as a fresh stage would with the
        parameters as they are: its state reset, every glide at its target. */
    virtual void startAfresh() noexcept { reset(); }

    /** The fast paths (settled blocks, skipped work) are on by default. Switched off, a stage takes its
        plain per-sample path everywhere, with the same result: tests compare the two. Not while processing. */
    void setFastPathsEnabled (bool on) noexcept { fastPaths = on; }

protected:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    bool fastPaths = true;

};
