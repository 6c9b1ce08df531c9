#pragma once

#include <juce_core/juce_core.h>

/** The envelope follower's one-pole (trapezoidal) high-pass or low-pass. */
struct OnePoleFilter
{
    float sampleRate = 1000.0f, invSampleRate = 0.001f;
    float state = 0.0f, coefficient = 0.0f, cutoff = 10.0f;

    void setSampleRate (float rate) noexcept { sampleRate = rate; invSampleRate = 1.0f / rate; }

    void setCutoff (float hz) noexcept
    {
        cutoff = hz;
        const float g = (float) std::tan (juce::MathConstants<double>::pi * (double) hz / (double) sampleRate);
        coefficient = g / (1.0f + g);
    }

    float lowPass (float x) noexcept
    {
        const float v = (x - state) * coefficient;
        const float y = state + v;
        state = y + v;
        return y;
    }

    float highPass (float x) noexcept { return x - lowPass (x); }

    void flushDenormal() noexcept { if (std::abs (state) <= 1.0e-8f) state = 0.0f; }
};
