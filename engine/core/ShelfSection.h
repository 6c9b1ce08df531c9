#pragma once

#include <juce_dsp/juce_dsp.h>

/** A state-variable shelf section. The main engine computes two in prepare; no audio passes them. */
struct ShelfSection
{
    enum class Kind { low, high };

    ShelfSection();

    void setup (Kind kind, double sampleRate, float frequency, float q, float gainDb) noexcept;

    double sampleRate = 44100.0, invSampleRate = 1.0 / 44100.0;
    float state[4] {};
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float weights[3] {};
    float gainDb = 0.0f, frequency = 12000.0f, q = 1.0f;
    juce::dsp::LookupTableTransform<float> sqrtTable, tanTable;
};
