#include "plugin/meter/QvMeter.h"
#include "tests/support/MeterFeed.h"
#include <gtest/gtest.h>
#include <thread>

// The three threads of a running meter at once: an audio thread pushing blocks, the time-slice
// thread analysing them and the message thread ticking the timer, laying out and painting.
TEST (QvMeterThreads, PushWhileAnalysingTickingAndPainting)
{
    constexpr float quietPeak = 0.5f;   // 12 segments at most while the audio thread runs

    QvMeter meter;
    meter.setSize (16, 120);

    juce::TimeSliceThread meterThread ("Meter Thread");
    meterThread.addTimeSliceClient (&meter);
    meterThread.startThread (juce::Thread::Priority::low);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::Random random (7);
        std::vector<float> block (700);
        while (! stop.load())
        {
            for (auto& s : block)
                s = (random.nextFloat() * 2.0f - 1.0f) * quietPeak;
            meter.pushPoints (block.data(), 1 + random.nextInt ((int) block.size()));
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 30; ++round)
    {
        qvtest::pumpUntilTimersDue (QvMeter::timerIntervalMs);
        meter.setSize (16, 100 + round % 7);
        const auto snapshot = meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (snapshot.getHeight(), meter.getHeight());
        EXPECT_LE (meter.getHeldPeak(), quietPeak);
        EXPECT_LE (meter.getLitSegments(), 12);
    }

    stop.store (true);
    audio.join();

    // A loud block after the stream stops still reaches the bar: +6 dB lights every segment.
    qvtest::feedUntil (meter, 2.0f, [&] { return meter.getLitSegments() >= 16; });
    EXPECT_EQ (meter.getLitSegments(), 16);

    meterThread.stopThread (1000);
}
