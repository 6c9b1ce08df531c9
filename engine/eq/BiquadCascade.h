#pragma once

#include <juce_dsp/juce_dsp.h>

/** Second-order sections in series, every section of a channel in one pass over the block and two
    channels as the two lanes of one vector, so one instruction serves both channels and the sections'
    feedback chains overlap instead of each waiting for the previous band's whole block. Each section does the arithmetic of juce::dsp::IIR::Filter<float> of
    order 2 (transposed direct form II, states snapped to zero at the end of the block), so the result
    is the same to the bit as running the sections one after another through the framework's filters.
    prepare() allocates (host thread); the rest is audio-thread safe. */
class BiquadCascade
{
public:
    static constexpr int maxSections = 3;

    /** Host thread: zeroed states for numChannels channels. */
    void prepare (int numChannels);

    /** Zeroes every state. */
    void reset() noexcept;

    /** True when the section's state is zero on every channel. */
    bool isSectionSilent (int section) const noexcept;

    /** Runs numActive sections (by index, in the order given) over the block in place; channels beyond the
        prepared count are left alone. coefficients[k] points at the k-th running section's five raw
        coefficients b0, b1, b2, a1, a2 (a0 normalised to 1, as juce::dsp::IIR::Coefficients stores them). */
    void process (const juce::dsp::AudioBlock<float>& block, const float* const* coefficients,
                  const int* sections, int numActive) noexcept;

private:
    float* stateOf (int channel, int section) noexcept  { return states.getData() + (channel * maxSections + section) * 2; }

    juce::HeapBlock<float> states;
    int numStateChannels = 0;
};
