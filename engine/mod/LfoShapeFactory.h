#pragma once

#include <functional>

/** The 21 shape functions of a phase 0..1 that the LFO, step-LFO and sample-and-hold engines tabulate.
    Stateless; one instance is shared by every engine (SharedObjectHolder). */
class LfoShapeFactory
{
public:
    using Shape = std::function<float (float)>;

    static constexpr int numTypes = 21;

    /** The shape of type 0..20; type 18 and any type outside 1..20 give the bell of type 0. */
    Shape makeShape (int type) const;

    /** y on the cubic Bezier from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2) at the
        curve parameter where its x equals x (five Newton steps from t = x). */
    static float bezierEase (float x, float x1, float y1, float x2, float y2) noexcept;
};
