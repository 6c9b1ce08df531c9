#pragma once

#include <juce_core/juce_core.h>
#include <array>

/** One cycle of a shape as n values plus the first value repeated, read at positions 0..1:
    position 1 lands on the start of the shape again. Fixed storage: loading never allocates. */
class CyclicLookupTable
{
public:
    static constexpr int maxPoints = 4096;

    /** Takes up to maxPoints values (any beyond are dropped). Allocates nothing. */
    void setValues (const float* points, int numPoints) noexcept
    {
        numPoints = juce::jlimit (0, maxPoints, numPoints);
        std::copy (points, points + numPoints, values.begin());
        if (numPoints > 0)
            values[(size_t) numPoints] = values[0];
        numValues = numPoints > 0 ? numPoints + 1 : 0;
        scale = (float) numPoints;
    }

    bool isEmpty() const noexcept      { return numValues == 0; }
    int getNumValues() const noexcept  { return numValues; }

    /** The value at position u (0..1) times the scale, linearly interpolated when interpolate is set. */
    float lookup (float u) const noexcept
    {
        if (numValues == 0)
            return 0.0f;

        const float t = juce::jlimit (0.0f, scale, u * scale);
        const int last = numValues - 1;
        if (! interpolate)
            return values[(size_t) juce::jmin ((int) t, last)];

        const int i = juce::jmin ((int) t, last - 1);
        return values[(size_t) i] + (t - (float) i) * (values[(size_t) i + 1] - values[(size_t) i]);
    }

    bool interpolate = true;

private:
    std::array<float, maxPoints + 1> values {};
    int numValues = 0;
    float scale = 0.0f;
};
