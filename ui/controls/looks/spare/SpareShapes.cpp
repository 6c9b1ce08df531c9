/*
 * Appends small curve symbols to a caller's path, turning an amount into heights within a
 * rectangle. The builders share one signature, so all() can list them by name in a table and a
 * caller can loop over them. Nothing clears the path, so several symbols can collect in one. The
 * numbers below use a rectangle at the origin with w = 20, h = 10 and a = 0.5, so l = 5.
 */
#include "SpareShapes.h"

namespace SpareShapes
{
    namespace
    {
        using P = juce::Point<float>;

        void addPolyline (juce::Path& path, std::initializer_list<P> points)
        {
            // The list must hold at least one point, as the first is read without a check.
            auto it = points.begin();
            path.startNewSubPath (*it);
            while (++it != points.end())
                path.lineTo (*it);
        }

        void addRoundedPolyline (juce::Path& path, std::initializer_list<P> points)
        {
            // Built in a path of its own so that the rounding leaves alone whatever the caller's
            // path already holds.
            juce::Path sharp;
            addPolyline (sharp, points);
            path.addPath (sharp.createPathWithRoundedCorners (2.0f));
        }
    }

    // Throughout: l = (1 - a) h, the level at amount a, deliberately not offset by y.

    void addLevelShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        // Gives (-1, 10), (-1, 5), (21, 5), (21, 10): the sides stand one unit outside the
        // rectangle.
        addPolyline (p, { { x - 1, y + h }, { x - 1, l }, { x + w + 1, l }, { x + w + 1, y + h } });
    }

    void addZigzagLeftShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        // Read from the right: up to 6.75 at x = 13, back down to 8.25 at x = 7, then up to 5 at
        // the left edge. The inner heights swap the factors 0.65 and 0.35, which makes the kink.
        addRoundedPolyline (p, { { x + w, y + h }, { 0.65f * w, (1.0f - 0.65f * a) * h }, { 0.35f * w, (1.0f - 0.35f * a) * h },
                                 { x - 1, l }, { x - 1, y + h } });
    }

    void addZigzagRightShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        // At the origin this mirrors the left version: 6.75 at x = 7, 8.25 at x = 13, then 5 at
        // the right edge.
        addRoundedPolyline (p, { { x, y + h }, { 0.35f * w, (1.0f - 0.65f * a) * h }, { 0.65f * w, (1.0f - 0.35f * a) * h },
                                 { x + w + 1, l }, { x + w + 1, y + h } });
    }

    void addLeftStepShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        // The baseline lies at y + h - 1, one unit inside the bottom edge, since here it is a
        // visible part of the symbol: 5 up to x = 10, then 9.
        addPolyline (p, { { x - 1, y + h - 1 }, { x - 1, l }, { x + w / 2, l }, { x + w / 2, y + h - 1 }, { x + w + 1, y + h - 1 } });
    }

    void addRightStepShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        addPolyline (p, { { x - 1, y + h - 1 }, { x + w / 2, y + h - 1 }, { x + w / 2, l }, { x + w + 1, l }, { x + w + 1, y + h - 1 } });
    }

    void addFallingCurveShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        p.startNewSubPath (x + w, y + h);
        // Each control point shares the height of its nearer end, so the curve leaves and arrives
        // level, an S from (20, 10) to (-1, 5).
        p.cubicTo (0.4f * w, y + h, 0.6f * w, l, x - 1, l);
        p.lineTo (x - 1, y + h);
    }

    void addFallingRampShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        addPolyline (p, { { x - 1, y + h }, { x - 1, l }, { x + w, y + h } });
    }

    void addRisingCurveShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        p.startNewSubPath (x, y + h);
        // Control points at x = 12 and x = 8 give the S shape again, now rising from (0, 10) to
        // (21, 5).
        p.cubicTo (0.6f * w, y + h, 0.4f * w, l, x + w + 1, l);
        p.lineTo (x + w + 1, y + h);
    }

    void addRisingRampShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        addPolyline (p, { { x, y + h }, { x + w + 1, l }, { x + w + 1, y + h } });
    }

    void addNotchShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        // The middle point is at h for any amount; a moves just the two outer tops.
        addPolyline (p, { { x - 1, h }, { x - 1, l }, { x + w / 2, h }, { x + w + 1, l }, { x + w + 1, h } });
    }

    void addPeakShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h;
        addPolyline (p, { { x, y + h }, { x + w / 2, l }, { x + w, y + h } });
    }

    void addDipCurveShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        // A quadratic curve passes midway between its control point and the mean of its ends. Here
        // that is (5 + 15) / 2 = 10, and in general h, so the dip touches the bottom for any a.
        const float x = r.getX(), w = r.getWidth(), h = r.getHeight(), l = (1.0f - a) * h, low = (1.0f + a) * h;
        p.startNewSubPath (x - 1, low);
        p.lineTo (x - 1, l);
        p.quadraticTo (x + w / 2, low, x + w + 1, l);
        p.lineTo (x + w + 1, low);
    }

    void addBumpCurveShape (juce::Path& p, juce::Rectangle<float> r, float a)
    {
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
        // Both branches equal (1 - 2a) h. The control point lies twice as far up as the wanted
        // top: a = 0.25 gives v = 7.5 - 2.5 = 5 and, with y = 0, a top at (10 + 5) / 2 = 7.5,
        // which is l.
        const float v = a <= 0.5f ? (1.0f - 2.0f * a) * h : -(2.0f * a - 1.0f) * h;
        p.startNewSubPath (x, y + h);
        p.quadraticTo (x + w / 2, v, x + w, y + h);
    }

    const std::array<Named, 13>& all()
    {
        // Built on the first call and kept, so the returned reference stays valid. A new shape
        // needs the array size raised here and in the declaration; a size above the number of
        // entries would leave null names and builders.
        static const std::array<Named, 13> table { {
            { "level", addLevelShape },         { "zigzag-left", addZigzagLeftShape },   { "zigzag-right", addZigzagRightShape },
            { "left-step", addLeftStepShape },  { "right-step", addRightStepShape },     { "falling-curve", addFallingCurveShape },
            { "falling-ramp", addFallingRampShape }, { "rising-curve", addRisingCurveShape }, { "rising-ramp", addRisingRampShape },
            { "notch", addNotchShape },         { "peak", addPeakShape },                { "dip-curve", addDipCurveShape },
            { "bump-curve", addBumpCurveShape },
        } };
        return table;
    }
}
