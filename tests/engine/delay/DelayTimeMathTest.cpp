#include "engine/delay/DelayTimeMath.h"
#include <gtest/gtest.h>

using namespace DelayTimeMath;

TEST (DelayTimeMath, PadeExponential)
{
    EXPECT_EQ (padeExp (0.0f), 1.0f);
    EXPECT_NEAR (padeExp (std::log (0.03f)), 0.0301343f, 2e-7f); // about 0.45 % high at this end
    EXPECT_NEAR (padeExp (1.0f), 2.7182818f, 1e-5f);
}

TEST (DelayTimeMath, FreeTimeRangeEnds)
{
    struct Case { float v; int range; float seconds; };
    const Case cases[] = {
        { 0.0f, 0, 0.030134f }, { 1.0f, 0, 0.3f },
        { 0.0f, 1, 0.1000083f }, { 0.5f, 1, 0.316228f }, { 1.0f, 1, 1.0f },  // the approximant reads high at short times
        { 0.0f, 2, 0.8f },      { 0.5f, 2, 1.6f },      { 1.0f, 2, 3.2f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (freeTimeSeconds (c.v, c.range), c.seconds, 2e-6f * c.seconds + 1e-6f) << c.v << " range " << c.range;
}

TEST (DelayTimeMath, FreeTimeServesDisplayRows)
{
    // Milliseconds truncated to a tenth, as the time displays show them.
    struct Case { float v, lo, hi, ms; };
    const Case cases[] = { { 0.0f, 0.0299f, 0.3f, 30.0f },   { 0.25f, 0.0299f, 0.3f, 53.2f }, { 0.75f, 0.1f, 1.0f, 562.3f },
                           { 1.0f, 0.8f, 3.2001f, 3200.0f }, { 0.0f, 0.03f, 1.0f, 30.1f },    { 0.25f, 0.8f, 3.2001f, 1131.3f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (std::floor (freeTimeSeconds (c.v, c.lo, c.hi) * 10000.0f) * 0.1f, c.ms) << c.v << " " << c.lo;
}

TEST (DelayTimeMath, SyncIndexAndNoteLengths)
{
    struct Case { float v; int index; float secondsAt120; };
    const Case cases[] = {
        { 1.0f, 0, 8.0f },          // 4/1
        { 0.9643f, 0, 8.0f },
        { 0.9642f, 1, 6.0f },       // 2/1 dotted
        { 0.91f, 2, 5.328f },       // 4/1 triplet, 0.1 % short of 16/3
        { 0.55f, 12, 0.5f },        // 1/4
        { 0.5f, 14, 0.333f },       // 1/4 triplet
        { 0.52f, 13, 0.375f },      // 1/8 dotted
        { 0.0f, 27, 0.015625f },    // 1/128
        { 1.2f, -6, 0.0f },         // outside the table
        { -0.1f, 30, 0.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (syncIndex (c.v), c.index) << c.v;
        EXPECT_NEAR (syncTimeSeconds (c.v, 120.0f), c.secondsAt120, 1e-6f) << c.v;
    }
    EXPECT_NEAR (syncTimeSeconds (0.55f, 90.0f), 60.0f / 90.0f, 1e-6f);
}

TEST (DelayTimeMath, SyncedTimesAreHeldWithinLimits)
{
    EXPECT_FLOAT_EQ (delayTimeSeconds (1.0f, true, 0, 120.0f), 4.0f);    // 8 s
    EXPECT_FLOAT_EQ (delayTimeSeconds (0.0f, true, 0, 120.0f), 0.03f);   // 1/128 = 15.6 ms
    EXPECT_FLOAT_EQ (delayTimeSeconds (1.2f, true, 0, 120.0f), 0.03f);   // outside the table gives 0
    EXPECT_FLOAT_EQ (delayTimeSeconds (0.55f, true, 2, 120.0f), 0.5f);   // the range does not apply
    EXPECT_FLOAT_EQ (delayTimeSeconds (0.5f, false, 1, 120.0f), freeTimeSeconds (0.5f, 1));
}

TEST (DelayTimeMath, SixteenStepIndex)
{
    struct Case { float v; int index; };
    // Sixteen equal steps of v, the longest note at the top: the steps begin at k / 15.9999.
    const Case cases[] = { { 1.0f, 0 },  { 0.9376f, 0 }, { 0.9375f, 1 },  { 0.5f, 8 }, { 0.0626f, 14 }, { 0.0625f, 15 },
                           { 0.0f, 15 }, { 1.1f, -2 },   { -0.1f, 17 } };
    for (const auto& c : cases)
        EXPECT_EQ (syncIndex16 (c.v), c.index) << c.v;
}
