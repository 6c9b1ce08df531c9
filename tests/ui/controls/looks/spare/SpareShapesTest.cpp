/*
 * Checks the path builders in SpareShapes by the elements they add, not by drawing them. A builder
 * receives a path, a rectangle and an amount a; elementsOf turns the resulting path into a list
 * that can be compared and printed. Straight and curved shapes are compared point by point, while
 * zigzags are checked by their ends and corner control points. The last test runs the builders one
 * after another on a path that already has content.
 */
#include "ui/controls/looks/spare/SpareShapes.h"
#include <gtest/gtest.h>

namespace
{
    using P = juce::Point<float>;

    /** A path element: its kind ('M' start, 'L' line, 'Q' quadratic, 'C' cubic) and its points. */
    struct Element
    {
        // A closed subpath appears as 'Z' with no points.
        char kind;
        std::vector<P> points;
        // Points match within 1.0e-4 on each axis, which absorbs float rounding in the builders.
        bool operator== (const Element& o) const
        {
            if (kind != o.kind || points.size() != o.points.size())
                return false;
            for (size_t i = 0; i < points.size(); ++i)
                if (std::abs (points[i].x - o.points[i].x) > 1.0e-4f || std::abs (points[i].y - o.points[i].y) > 1.0e-4f)
                    return false;
            return true;
        }
    };

    // Lets GoogleTest print a readable element when a comparison fails. It sits in the same
    // namespace as Element so that argument-dependent lookup finds it.
    std::ostream& operator<< (std::ostream& os, const Element& e)
    {
        os << e.kind;
        for (auto p : e.points)
            os << " (" << p.x << ", " << p.y << ")";
        return os;
    }

    std::vector<Element> elementsOf (const juce::Path& path)
    {
        std::vector<Element> out;
        // The iterator's x1 to y3 are only meaningful as far as the current element type uses
        // them, so each case copies just its own points.
        for (juce::Path::Iterator it (path); it.next();)
        {
            using I = juce::Path::Iterator;
            switch (it.elementType)
            {
                case I::startNewSubPath: out.push_back ({ 'M', { { it.x1, it.y1 } } }); break;
                case I::lineTo:          out.push_back ({ 'L', { { it.x1, it.y1 } } }); break;
                case I::quadraticTo:     out.push_back ({ 'Q', { { it.x1, it.y1 }, { it.x2, it.y2 } } }); break;
                case I::cubicTo:         out.push_back ({ 'C', { { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } } }); break;
                case I::closePath:       out.push_back ({ 'Z', {} }); break;
            }
        }
        return out;
    }

    // Builds the expected list for an open polyline: the first point becomes 'M', the later ones
    // 'L'. Repeated points stay separate elements, as the level case with a = 0 needs.
    std::vector<Element> polyline (std::initializer_list<P> points)
    {
        std::vector<Element> out;
        for (auto p : points)
            out.push_back ({ out.empty() ? 'M' : 'L', { p } });
        return out;
    }

    struct ShapeCase
    {
        const char* name;
        SpareShapes::Builder build;
        juce::Rectangle<float> r;
        float a;
        std::vector<Element> expected;
    };

    // Rectangles away from the origin show that levels and some x positions ignore the offset.
    const juce::Rectangle<float> r1 (10.0f, 20.0f, 40.0f, 30.0f);   // level at a = 0.5: 15
    const juce::Rectangle<float> r0 (0.0f, 0.0f, 100.0f, 50.0f);
}

TEST (SpareShapes, ExactPointLists)
{
    using namespace SpareShapes;
    // For the level, y is h x (1 - a): with r1, 30 x 0.5 = 15, while the bottom stays at 20 + 30 =
    // 50 and the sides run one unit past the rectangle, to 9 and 51. The bump's control point is
    // at h x (1 - 2a), because a quadratic between equal ends reaches only halfway to it: with r0
    // and a = 1 the control is at -50 and the curve peaks at (50 - 50) / 2 = 0, the top edge.
    const ShapeCase cases[] = {
        { "level", addLevelShape, r1, 0.5f, polyline ({ { 9, 50 }, { 9, 15 }, { 51, 15 }, { 51, 50 } }) },
        { "level a=0", addLevelShape, r0, 0.0f, polyline ({ { -1, 50 }, { -1, 50 }, { 101, 50 }, { 101, 50 } }) },
        { "level a=1", addLevelShape, r0, 1.0f, polyline ({ { -1, 50 }, { -1, 0 }, { 101, 0 }, { 101, 50 } }) },
        { "left step", addLeftStepShape, r1, 0.5f, polyline ({ { 9, 49 }, { 9, 15 }, { 30, 15 }, { 30, 49 }, { 51, 49 } }) },
        { "right step", addRightStepShape, r1, 0.5f, polyline ({ { 9, 49 }, { 30, 49 }, { 30, 15 }, { 51, 15 }, { 51, 49 } }) },
        { "falling ramp", addFallingRampShape, r1, 0.5f, polyline ({ { 9, 50 }, { 9, 15 }, { 50, 50 } }) },
        { "rising ramp", addRisingRampShape, r1, 0.5f, polyline ({ { 10, 50 }, { 51, 15 }, { 51, 50 } }) },
        { "notch", addNotchShape, r1, 0.5f, polyline ({ { 9, 30 }, { 9, 15 }, { 30, 30 }, { 51, 15 }, { 51, 30 } }) },
        { "peak", addPeakShape, r1, 0.5f, polyline ({ { 10, 50 }, { 30, 15 }, { 50, 50 } }) },
        { "peak a=1", addPeakShape, r0, 1.0f, polyline ({ { 0, 50 }, { 50, 0 }, { 100, 50 } }) },
        { "falling curve", addFallingCurveShape, r1, 0.5f,
          { { 'M', { { 50, 50 } } }, { 'C', { { 16, 50 }, { 24, 15 }, { 9, 15 } } }, { 'L', { { 9, 50 } } } } },
        { "rising curve", addRisingCurveShape, r1, 0.5f,
          { { 'M', { { 10, 50 } } }, { 'C', { { 24, 50 }, { 16, 15 }, { 51, 15 } } }, { 'L', { { 51, 50 } } } } },
        { "dip curve", addDipCurveShape, r1, 0.5f,
          { { 'M', { { 9, 45 } } }, { 'L', { { 9, 15 } } }, { 'Q', { { 30, 45 }, { 51, 15 } } }, { 'L', { { 51, 45 } } } } },
        { "bump a=0 (flat)", addBumpCurveShape, r0, 0.0f,
          { { 'M', { { 0, 50 } } }, { 'Q', { { 50, 50 }, { 100, 50 } } } } },
        { "bump a=0.25", addBumpCurveShape, r0, 0.25f,
          { { 'M', { { 0, 50 } } }, { 'Q', { { 50, 25 }, { 100, 50 } } } } },
        { "bump a=0.5", addBumpCurveShape, r0, 0.5f,
          { { 'M', { { 0, 50 } } }, { 'Q', { { 50, 0 }, { 100, 50 } } } } },
        { "bump a=1 (a height above the top)", addBumpCurveShape, r0, 1.0f,
          { { 'M', { { 0, 50 } } }, { 'Q', { { 50, -50 }, { 100, 50 } } } } },
        { "bump offset", addBumpCurveShape, r1, 0.75f,
          { { 'M', { { 10, 50 } } }, { 'Q', { { 30, -15 }, { 50, 50 } } } } },
    };

    for (const auto& c : cases)
    {
        // A new path for each case, so the list holds nothing but the shape under test.
        juce::Path path;
        c.build (path, c.r, c.a);
        const auto actual = elementsOf (path);
        // Equal sizes keep the index loop below within both lists. The count also proves that the
        // shapes stay open, as closing one would add a 'Z'.
        ASSERT_EQ (actual.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ (actual[i], c.expected[i]) << c.name << " element " << i;
    }
}

// The zigzags are rounded polylines: same ends as the sharp polyline, corners replaced by curves.
TEST (SpareShapes, ZigzagsAreRoundedPolylinesBetweenTheirEnds)
{
    // The corners are those of the sharp polyline for r1 and a = 0.5. For example 14 = 0.35 x 40
    // and 26 = 0.65 x 40, without the offset of 10, and 20.25 = 30 x (1 - 0.65 x 0.5).
    struct ZigzagCase { SpareShapes::Builder build; P first, last; std::vector<P> corners; };
    const ZigzagCase cases[] = {
        { SpareShapes::addZigzagLeftShape,  { 50, 50 }, { 9, 50 }, { { 26, 20.25f }, { 14, 24.75f }, { 9, 15 } } },
        { SpareShapes::addZigzagRightShape, { 10, 50 }, { 51, 50 }, { { 14, 20.25f }, { 26, 24.75f }, { 51, 15 } } },
    };

    for (const auto& c : cases)
    {
        juce::Path path;
        c.build (path, r1, 0.5f);
        const auto e = elementsOf (path);
        ASSERT_FALSE (e.empty());
        EXPECT_EQ (e.front(), (Element { 'M', { c.first } }));
        // The last element must carry points, so the path has to end in a line or curve and not in
        // a close.
        EXPECT_EQ (e.back().points.back(), c.last);

        // Each sharp corner becomes the control point of a quadratic piece.
        std::vector<P> controls;
        // JUCE rounds a corner with a quadratic whose control point is the corner itself, so the
        // sharp corners can be read back from the 'Q' elements in path order.
        for (const auto& el : e)
            if (el.kind == 'Q')
                controls.push_back (el.points[0]);
        ASSERT_EQ (controls.size(), c.corners.size());
        for (size_t i = 0; i < controls.size(); ++i)
            EXPECT_LT (controls[i].getDistanceFrom (c.corners[i]), 1.0e-3f) << i;
    }
}

TEST (SpareShapes, AppendToAnExistingPath)
{
    juce::Path path;
    // Gives the path some content first, so the builders have something to append to.
    path.addRectangle (0.0f, 0.0f, 5.0f, 5.0f);
    const auto before = elementsOf (path).size();
    for (const auto& named : SpareShapes::all())
    {
        // Measured again for each builder, so a failure names the one that added nothing or
        // replaced what was there.
        const auto size = elementsOf (path).size();
        named.build (path, r1, 0.3f);
        EXPECT_GT (elementsOf (path).size(), size) << named.name;
    }
    EXPECT_GT (elementsOf (path).size(), before);
    // The exact lists above cover 11 builders and the zigzag test two more. A new entry in all()
    // needs this count raised and a case of its own.
    EXPECT_EQ (SpareShapes::all().size(), 13u);
}
