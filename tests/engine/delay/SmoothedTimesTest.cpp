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
