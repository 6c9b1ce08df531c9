#pragma once

#include <array>

/** Warps a clock phase 0..1 that spans 16 steps so that in every pair of steps the boundary between
    the two moves from 1 to e (in steps): e < 1 shortens the first step of each pair, e > 1 lengthens it. */
class SwingCurve
{
public:
    static constexpr int numPoints = 128;

    SwingCurve() { setSwing (0.5f); }

    /** Swing 0..1 (0.5 = none) to the pair boundary e = swing x 1.5 + 0.3; rebuilds the table when e
        changed. Never allocates. */
    void setSwing (float swing) noexcept;

    double apply (double v) const noexcept;
    double getBoundary() const noexcept { return e; }

private:
    void rebuild() noexcept;

    int steps = 16;
    double e = 1.0, lastE = 0.0;
    double x0 = 0.0, yMid = 1.0, xEnd = 2.0;
    bool interpolate = true;
    double scale = 127.0;
    std::array<double, numPoints + 1> table {};
};
