#include "SimpleOffsetCurve.h"
#include "DelayTimeMath.h"
#include "../params/FastPowerTable.h"

namespace
{
    struct Tables
    {
        Tables() noexcept
        {
            cube.build (3.0f);
            cubeRoot.build (0.3333f);
        }

        FastPowerTable cube, cubeRoot;
    };

    // Built at load time, before any audio or message thread asks for it.
    const Tables tables;
}

namespace SimpleOffsetCurve
{
    float ratio (float offset) noexcept
    {
        if (offset > 0.5f)
            return 1.0f + 0.29999995f * tables.cube.lookup (2.0f * offset - 1.0f);
        return 0.7f + 0.3f * tables.cubeRoot.lookup (2.0f * offset);
    }

    float linkedRightSeconds (float timeLeft, bool syncLeft, int range, float bpm, float offset) noexcept
    {
        return DelayTimeMath::delayTimeSeconds (timeLeft, syncLeft, range, bpm) * ratio (offset);
    }
}
