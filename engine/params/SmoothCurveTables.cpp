#include "SmoothCurveTables.h"

SmoothCurveTables::SmoothCurveTables()
{
    struct Shape { float a, b; };
    const Shape shapes[3] = { { 2.3f, 3.3f }, { 3.1f, 4.5f }, { 3.8f, 5.2f } };

    for (size_t i = 0; i < 3; ++i)
    {
        const auto s = shapes[i];
        tables[i].initialise ([s] (float x) { return 3.0f * std::pow (x, s.a) - 2.0f * std::pow (x, s.b); },
                              0.0f, 1.0f, numPoints);
    }
}

float SmoothCurveTables::signedLookup (const juce::dsp::LookupTableTransform<float>& t, float x) noexcept
{
    if (x > 0.0f)
        return t.processSampleUnchecked (juce::jmin (x, 1.0f));
    if (x < 0.0f)
        return -t.processSampleUnchecked (juce::jmin (-x, 1.0f));
    return 0.0f; // also a NaN lands here
}
