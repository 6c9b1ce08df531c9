#include "FastPowerTable.h"
#include <cmath>
#include <cstdint>
#include <cstring>

void FastPowerTable::build (float exponent) noexcept
{
    // Worked in double and rounded once: in float, x - 2^-24 rounds back to x for every segment end
    // and the slope's difference of two close powers loses up to a tenth of a percent.
    const double b = exponent;
    for (int e = 0; e < numExponents; ++e)
        table[(size_t) e] = (float) std::pow (2.0, (double) (e - 127) * b);

    const double step = 1.0 / (double) numSegments;
    const double eps = std::ldexp (1.0, -24);

    for (int i = 0; i < numSegments; ++i)
    {
        const double value = std::pow (1.0 + (double) i * step, b);
        const double next = std::pow (1.0 + (double) (i + 1) * step - eps, b);
        table[(size_t) (numExponents + 2 * i)] = (float) value;
        table[(size_t) (numExponents + 2 * i + 1)] = (float) ((next - value) / (step - eps) * std::ldexp (1.0, -23));
    }
}

float FastPowerTable::lookup (float x) const noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    const auto e = (bits >> 23) & 0xffu;
    const auto m = bits & 0x7fffffu;
    const auto i = m >> 12;
    const auto r = m & 4095u;
    const float value = table[(size_t) (numExponents + 2 * i)];
    const float slope = table[(size_t) (numExponents + 2 * i + 1)];
    return ((float) r * slope + value) * table[e];
}
