#include "SwingCurve.h"
#include <cmath>
#include <algorithm>

void SwingCurve::setSwing (float swing) noexcept
{
    // Outside 0..1 the boundary would leave the pair (a division by zero at swing 17/15).
    swing = std::clamp (swing, 0.0f, 1.0f);
    e = swing == 0.5f ? 1.0 : (double) (swing * 1.5f + 0.3f);
    if (e != lastE)
    {
        lastE = e;
        rebuild();
    }
}

void SwingCurve::rebuild() noexcept
{
    const int pairs = steps / 2;
    for (int i = 0; i < numPoints; ++i)
    {
        const double x = (double) i / 127.0 * (double) pairs;   // position in pairs of steps
        const double f = std::fmod ((float) x, 1.0f);
        const double t = 2.0 * f;                               // position inside the pair, in steps
        const double y = t < e ? (t - x0) * (yMid - x0) / (e - x0) + x0
                               : (xEnd - yMid) * (t - e) / (xEnd - e) + yMid;
        table[(size_t) i] = (y + 2.0 * (x - f)) / (double) steps;
    }
    table[numPoints] = table[0];
}

double SwingCurve::apply (double v) const noexcept
{
    const double pos = scale * v;
    const int j = std::clamp ((int) pos, 0, numPoints - 1);
    if (! interpolate)
        return table[(size_t) j];
    return table[(size_t) j] + (pos - j) * (table[(size_t) j + 1] - table[(size_t) j]);
}
