#include "plugin/PluginProcessor.h"
#include <gtest/gtest.h>
#include <future>
#include <thread>

namespace
{
    // The point-buffer lock the meter's analysis holds while it works.
    struct PointLockOf : QvGraphComp
    {
        static constexpr juce::CriticalSection QvGraphComp::* lock = &PointLockOf::pointLock;
    };

    std::vector<float> pointsOf (const QvMeter& meter)
    {
        std::vector<float> points (2048);
        points.resize ((size_t) meter.copyPoints (points.data(), (int) points.size()));
        return points;
    }
}

// The audio thread never waits for the meters' analysis (a background thread): while it holds the
// lock, the block's points are dropped; once it lets go, the next block's points arrive.
TEST (MeterFeedThread, ProcessBlockReturnsWhileTheAnalysisHoldsThePointLock)
{
    constexpr int blockSize = 256;
    QvtesselAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (3, blockSize);
    juce::MidiBuffer midi;
    const auto runBlock = [&]
    {
        for (int ch = 0; ch < 3; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, blockSize);
        processor.processBlock (buffer, midi);
    };

    auto& left = processor.getOutputMeter (0);
    auto& right = processor.getOutputMeter (1);
    const auto leftBefore = pointsOf (left), rightBefore = pointsOf (right);

    std::promise<void> done;
    auto finished = done.get_future();
    std::thread audio;
    {
        const juce::ScopedLock heldLeft (left.*PointLockOf::lock);
        const juce::ScopedLock heldRight (right.*PointLockOf::lock);
        audio = std::thread ([&] { runBlock(); done.set_value(); });
        // Generous for a loaded machine under a sanitizer; a waiting block never gets here.
        EXPECT_EQ (finished.wait_for (std::chrono::seconds (60)), std::future_status::ready)
            << "processBlock waited for the meter's lock";
    }
    audio.join();
    EXPECT_EQ (pointsOf (left), leftBefore);
    EXPECT_EQ (pointsOf (right), rightBefore);

    runBlock();
    const auto leftAfter = pointsOf (left);
    ASSERT_EQ (leftAfter.size(), (size_t) blockSize);
    EXPECT_TRUE (std::equal (leftAfter.begin(), leftAfter.end(), buffer.getReadPointer (0)));
    EXPECT_EQ (pointsOf (right).size(), (size_t) blockSize);
}
