#pragma once

#include <cmath>
#include <cstddef>

/** The steady tone the host plays through the plug-in on both main channels: a 220 Hz sine of peak 0.3. */
namespace qvclicks::tone
{
    constexpr double hz = 220.0, peak = 0.3;

    /** Sample n of the tone at rate. */
    inline float at (size_t n, double rate) noexcept
    {
        return (float) (peak * std::sin (2.0 * M_PI * hz * (double) n / rate));
    }
}
