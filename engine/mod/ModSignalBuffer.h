#pragma once

#include <juce_dsp/juce_dsp.h>

/** The main engine's eight modulation signal channels: 0-3 the modulation units, 4-7 the macros.
    A target reads the largest value of its channel over the block times the slot depth. */
class ModSignalBuffer
{
public:
    static constexpr int numChannels = 8;

    ModSignalBuffer() { allocate (512); }

    /** Allocates and zeroes; message or host thread only. */
    void allocate (size_t numSamples)
    {
        block = juce::dsp::AudioBlock<float> (storage, (size_t) numChannels, numSamples);
        block.clear();
    }

    juce::dsp::AudioBlock<float> getBlock() const noexcept { return block; }

    /** The largest value of a source's channel (source 1..8) over n samples; 0 for no source. */
    float maxOfSource (int source, size_t n) const noexcept
    {
        if (source < 1 || source > numChannels || block.getNumSamples() == 0)
            return 0.0f;
        const auto* data = block.getChannelPointer ((size_t) source - 1);
        return juce::FloatVectorOperations::findMaximum (data, (int) juce::jmin (n, block.getNumSamples()));
    }

private:
    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> block;
};
