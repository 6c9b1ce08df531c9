// Meant to run clean under ThreadSanitizer: an audio thread pushes into the processor's meters while the
// message thread opens, lays out, paints and closes meter units, each with its own "Meter Thread".
#include "ui/controls/meter/QvLevelMeterUnit.h"
#include "MeterTestSupport.h"
#include <gtest/gtest.h>
#include <thread>

TEST (MeterUnitStress, UnitsComeAndGoWhileTheAudioThreadPushes)
{
    QvMeter left, right;
    std::atomic<bool> running { true };

    std::thread audio ([&]
    {
        juce::Random random (17);
        std::vector<float> block (512);
        while (running.load())
        {
            for (auto& s : block)
                s = random.nextFloat() * 2.0f - 1.0f;
            left.pushPoints (block.data(), (int) block.size());
            right.pushPoints (block.data(), 1 + random.nextInt ((int) block.size()));
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 50; ++round)
    {
        auto unit = std::make_unique<QvLevelMeterUnit> (&left, &right);
        unit->setSize (30 + round % 11, 120);
        const auto image = qvtest::snapshotOf (*unit);
        EXPECT_EQ (image.getWidth(), unit->getWidth());
        if (round % 3 != 0)
            qvtest::pumpUntilTimersDue (round % 3);
        unit.reset();
        EXPECT_EQ (left.getParentComponent(), nullptr);
    }

    running.store (false);
    audio.join();

    EXPECT_LE (left.getHeldPeak(), 1.0f);
}
