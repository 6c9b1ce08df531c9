// The limiter's look-ahead reaches the host as the processor's latency, only while the limiter is on.
#include "support/ProcessorFixture.h"

namespace
{
    /** The latency the host has been told once the message thread's tick has run. */
    int reportedAfterTick (QvtesselAudioProcessor& p)
    {
        qvtest::runTick (p);
        return p.getLatencySamples();
    }
}

TEST (LimiterLatency, ReportedAfterTheNextPollWhileOn)
{
    for (const auto& [rate, expected] : { std::pair { 44100.0, 44 }, { 48000.0, 48 }, { 96000.0, 96 } })
    {
        QvtesselAudioProcessor p;
        p.prepareToPlay (rate, 256);
        auto buffer = qvtest::constantBuffer (3, 256, 0.0f);

        qvtest::runBlocks (p, buffer, 256);
        EXPECT_EQ (reportedAfterTick (p), 0) << rate;

        // The poll runs every 256 blocks: 256 more blocks always reach the next one.
        auto longBuffer = qvtest::constantBuffer (3, 256 * 256, 0.0f);
        qvtest::setRaw (p, "master_lim", 1.0f);
        qvtest::runBlocks (p, longBuffer, 256);
        EXPECT_EQ (reportedAfterTick (p), expected) << rate;

        qvtest::setRaw (p, "master_lim", 0.0f);
        qvtest::runBlocks (p, longBuffer, 256);
        EXPECT_EQ (reportedAfterTick (p), 0) << rate;
    }
}

TEST (LimiterLatency, NewSampleRateIsReportedOnTheFirstBlock)
{
    QvtesselAudioProcessor p;
    qvtest::setRaw (p, "master_lim", 1.0f);
    p.prepareToPlay (44100.0, 256);
    auto buffer = qvtest::constantBuffer (3, 256, 0.0f);
    qvtest::runBlocks (p, buffer, 256);
    EXPECT_EQ (reportedAfterTick (p), 44);

    p.prepareToPlay (96000.0, 256);
    qvtest::runBlocks (p, buffer, 256);
    EXPECT_EQ (reportedAfterTick (p), 96);
}
