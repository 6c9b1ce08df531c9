#pragma once

#include <juce_dsp/juce_dsp.h>

/** One-pole slew smoother of up to two channels, shared by the LFO and sample-and-hold engines. */
struct SlewSmoother
{
    float sampleRate = 1000.0f;
    float state[2] {};
    float rising = 0.001f, falling = 0.001f;

    /** Smoothing amount 0..1 to its time: 3 ms .. 600 ms on a cubic curve. */
    static float timeFor (float amount) noexcept { return amount * amount * amount * 0.597f + 0.003f; }

    void setTime (float seconds) noexcept
    {
        rising = falling = 1.0f / juce::jmax (seconds * sampleRate, 10.0f);
    }

    /** Smooths the first two channels of block in place. */
    void process (juce::dsp::AudioBlock<float>& block) noexcept
    {
        const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* d = block.getChannelPointer (ch);
            float s = state[ch];
            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                s += (d[i] - s) * (s < d[i] ? rising : falling);
                d[i] = s;
            }
            state[ch] = std::abs (s) <= 1.0e-8f ? 0.0f : s;
        }
    }

    void clear() noexcept { state[0] = state[1] = 0.0f; }
};
