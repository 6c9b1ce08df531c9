#pragma once

#include <array>

/** Approximates |x|^b for one exponent b fixed by build(): 256 exponent factors, then 2048
    (value, slope) pairs indexed by the top 11 mantissa bits and interpolated by the low 12. */
class FastPowerTable
{
public:
    static constexpr int numExponents = 256;
    static constexpr int numSegments = 2048;
    static constexpr int size = numExponents + 2 * numSegments; // 4352

    /** Fills the table; allocates nothing. Call once, from the owner's constructor. */
    void build (float exponent) noexcept;

    float lookup (float x) const noexcept;

    const std::array<float, size>& data() const noexcept { return table; }

private:
    std::array<float, size> table {};
};
