#include "ShelfSection.h"

ShelfSection::ShelfSection()
{
    sqrtTable.initialise ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
    tanTable.initialise ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, 128);
}

void ShelfSection::setup (Kind kind, double rate, float f, float newQ, float db) noexcept
{
    sampleRate = juce::jmax (1000.0, std::floor (rate));
    invSampleRate = 1.0 / sampleRate;
    frequency = f;
    q = newQ;
    gainDb = db;

    const float A = std::pow (10.0f, db / 40.0f);
    const float k = 1.0f / q;
    const float t = (float) std::tan (juce::MathConstants<double>::pi * f * invSampleRate);

    if (kind == Kind::low)
    {
        const float g = t / std::sqrt (A);
        weights[0] = 1.0f; weights[1] = k * A; weights[2] = A * A - A;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    else
    {
        const float g = t * std::sqrt (A);
        weights[0] = A * A; weights[1] = k * A * A; weights[2] = A - A * A;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
}
