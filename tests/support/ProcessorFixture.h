#pragma once

#include "plugin/PluginProcessor.h"
#include <gtest/gtest.h>

namespace qvtest
{
    /** Runs a buffer (main channels, then side chain) through a processor in blocks of blockSize. */
    inline void runBlocks (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer, int blockSize)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            p.processBlock (view, midi);
        }
    }

    /** A buffer of the given channels filled with one value. */
    inline juce::AudioBuffer<float> constantBuffer (int channels, int samples, float value)
    {
        juce::AudioBuffer<float> b (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, samples);
        return b;
    }
}
