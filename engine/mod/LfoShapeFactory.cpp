#include "LfoShapeFactory.h"
#include <juce_core/juce_core.h>
#include <cmath>

namespace
{
    constexpr float twoPi = 6.2831855f;
    constexpr float fourPi = 12.566371f;

    float bell (float x)
    {
        return juce::jlimit (0.0f, 1.0f, (float) (0.46 - 0.5 * std::cos ((double) (twoPi * x)) + 0.04 * std::cos ((double) (fourPi * x))));
    }

    float invertedBell (float x)
    {
        const float u = x + 0.5f;
        return (float) (0.46 - 0.5 * std::cos ((double) (twoPi * u)) + 0.04 * std::cos ((double) (fourPi * u)));
    }

    float triangle (float u) { return 2.0f * u <= 1.0f ? 2.0f * u : 2.0f - 2.0f * u; }

    float arch (float x, double exponent) { return (float) std::pow ((double) (1.0f - 2.0f * std::abs (x - 0.5f)), exponent); }

    float sCurveUp (float x)
    {
        const double a = std::pow (0.5, -1.8);
        return x < 0.5f ? (float) (std::pow ((double) x, 2.8) * a) : (float) (1.0 - std::pow ((double) (1.0f - x), 2.8) * a);
    }

    float softSquare (float x)
    {
        const double s = std::sin ((double) (twoPi * (x + 0.5f)));
        return juce::jlimit (0.0f, 1.0f, (float) (2.0 * std::atan (100.0 * s) * 0.31831 * 0.5 + 0.5));
    }
}

float LfoShapeFactory::bezierEase (float x, float x1, float y1, float x2, float y2) noexcept
{
    const float ax = 1.0f - 3.0f * x2 + 3.0f * x1, bx = 3.0f * x2 - 6.0f * x1, cx = 3.0f * x1;
    const float ay = 1.0f - 3.0f * y2 + 3.0f * y1, by = 3.0f * y2 - 6.0f * y1, cy = 3.0f * y1;

    float t = x;
    for (int i = 0; i < 5; ++i)
    {
        const float X = ((ax * t + bx) * t + cx) * t;
        const float slope = (3.0f * ax * t + 2.0f * bx) * t + cx;
        if (slope == 0.0f)
            break;
        t = juce::jlimit (0.0f, 1.0f, t - (X - x) / slope);
    }
    return ((ay * t + by) * t + cy) * t;
}

LfoShapeFactory::Shape LfoShapeFactory::makeShape (int type) const
{
    switch (type)
    {
        case 1:  return invertedBell;
        case 2:  return [] (float x) { return triangle (x); };
        case 3:  return [] (float x) { float u = x + 0.5f; if (u >= 1.0f) u -= 1.0f; return triangle (u); };
        case 4:  return [] (float x) { return arch (x, 2.3); };
        case 5:  return [] (float x) { return arch (x, x <= 0.5f ? 2.8 : 0.3); };
        case 6:  return [] (float x) { return x; };
        case 7:  return sCurveUp;
        case 8:  return [] (float x) { return bezierEase (x, 0.1f, 1.5f, 0.9f, -0.5f); };
        case 9:  return [] (float x) { return 1.0f - x; };
        case 10: return [] (float x) { return 1.0f - sCurveUp (x); };
        case 11: return [] (float x) { return (float) (1.0 - std::pow ((double) x, 4.0)); };
        case 12: return [] (float x) { return x < 0.35f ? 1.85714f * x : x < 0.65f ? 1.0f - x : 1.85714f * x - 0.85714f; };
        case 13: return [] (float x) { return x < 0.35f ? 1.0f - 1.85714f * x : x < 0.65f ? x : 1.85714f - 1.85714f * x; };
        case 14: return [] (float x) { return x <= 0.5f ? 1.0f : 0.0f; };
        case 15:
        case 16: return softSquare;
        case 17: return [] (float) { return 1.0f; };
        case 19: return [] (float x) { return x <= 0.333333f ? 0.0f : x <= 0.666666f ? 0.5f : 1.0f; };
        case 20: return [] (float x) { return x <= 0.25f ? 0.0f : x <= 0.5f ? 0.333333f : x <= 0.75f ? 0.666666f : 1.0f; };
        default: return bell;
    }
}
