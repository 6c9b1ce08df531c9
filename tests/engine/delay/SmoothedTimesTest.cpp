// The per-sample delay-time buffer: a reader that asks for every sample of a settled block gets the
// block's one time at every sample, never what an earlier gliding block left behind.
#include "engine/delay/QvTessel_DelayProcBase.h"
#include <gtest/gtest.h>

namespace
{
    struct TimeSmoother : QvTessel_DelayProcBase
    {
        TimeSmoother() : QvTessel_DelayProcBase (&block) { prepare ({ 48000.0, (juce::uint32) blockSize, 2 }); }

        using QvTessel_DelayProcBase::fillSmoothedTimes;
        using QvTessel_DelayProcBase::firstSmoothedTime;
        using QvTessel_DelayProcBase::isTimeSettled;
        using QvTessel_DelayProcBase::joinRightSmootherToLeft;
        using QvTessel_DelayProcBase::smoothedTimes;
        using QvTessel_DelayProcBase::snapTimeSmoother;

        static constexpr int blockSize = 64;
        DelayModeParams block;
    };
}

TEST (DelayTimeBuffer, ASettledBlockReadsItsOneTimeAtEverySample)
{
    TimeSmoother s;
    for (const int n : { TimeSmoother::blockSize, 17, 1 })
    {
        SCOPED_TRACE (n);
        // A glide fills the whole buffer with moving times, then the smoother settles on new ones.
        s.snapTimeSmoother (0.2, 0.3);
        s.fillSmoothedTimes (0.5, 0.1, TimeSmoother::blockSize);
        ASSERT_FALSE (s.isTimeSettled (0));
        ASSERT_NE (s.smoothedTimes (0)[1], s.smoothedTimes (0)[TimeSmoother::blockSize - 1]);

        s.snapTimeSmoother (0.25, 0.4);
        s.fillSmoothedTimes (0.25, 0.4, n);
        ASSERT_TRUE (s.isTimeSettled (0) && s.isTimeSettled (1));
        EXPECT_EQ (s.firstSmoothedTime (0), 0.25);
        EXPECT_EQ (s.firstSmoothedTime (1), 0.4);

        const double expected[2] { 0.25, 0.4 };
        for (int ch = 0; ch < 2; ++ch)
        {
            const double* times = s.smoothedTimes (ch);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (times[i], expected[ch]) << "channel " << ch << ", sample " << i;
        }
    }
}

TEST (DelayTimeBuffer, RightSmootherJoinsTheLeftOnlyWhenBothStagesAreClose)
{
    constexpr double tolerance = 1.0e-6;
    struct Case { const char* name; double rightStart, rightTarget; int glideSamples; bool joins; };
    const Case cases[] = {
        { "both stages within", 0.25 + 0.5 * tolerance, 0.25, 0, true },
        { "both stages outside", 0.25 + 2.0 * tolerance, 0.25, 0, false },
        // One sample towards a far target: the output has hardly moved, but the first stage has gone on ahead.
        { "first stage ahead", 0.25, 0.35, 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TimeSmoother s;
        s.snapTimeSmoother (0.25, c.rightStart);
        if (c.glideSamples > 0)
        {
            s.fillSmoothedTimes (0.25, c.rightTarget, c.glideSamples);
            ASSERT_LT (std::abs (s.smoothedTimes (1)[0] - 0.25), tolerance);
        }

        EXPECT_EQ (s.joinRightSmootherToLeft (tolerance), c.joins);

        // Both glide on towards one new time: once joined they give the same times to the bit; otherwise
        // the right channel goes on from its own states.
        s.fillSmoothedTimes (0.3, 0.3, TimeSmoother::blockSize);
        const double* left = s.smoothedTimes (0);
        const double* right = s.smoothedTimes (1);
        for (int i = 0; i < TimeSmoother::blockSize; ++i)
            ASSERT_EQ (left[i] == right[i], c.joins) << "sample " << i;
    }
}
