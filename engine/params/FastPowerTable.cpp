#include "FastPowerTable.h"
#include <cmath>
#include <cstdint>
#include <cstring>

void FastPowerTable::build (float b) noexcept
{
    for (int e = 0; e < numExponents; ++e)
        table[(size_t) e] = std::pow (2.0f, (float) (e - 127) * b);

    const float step = 1.0f / (float) numSegments;
    const float eps = std::ldexp (1.0f, -24);

    for (int i = 0; i < numSegments; ++i)
    {
        const float value = std::pow (1.0f + (float) i * step, b);
        const float next = std::pow (1.0f + (float) (i + 1) * step - eps, b);
        const float slope = (next - value) / (step - eps) * std::ldexp (1.0f, -23);
        table[(size_t) (numExponents + 2 * i)] = value;
        table[(size_t) (numExponents + 2 * i + 1)] = slope;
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
