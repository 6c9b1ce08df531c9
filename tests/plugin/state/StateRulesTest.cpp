// How a state is applied (its options taken or not, the master section kept or not) is decided at the
// door it comes in by, and travels with it: the host-restore window closing or the master lock switched
// before the application changes nothing of it, nor of what a host reads back while it waits. A state
// refused at the door changes nothing at all.
#include "StateTestSupport.h"
#include <thread>

using namespace qvtest;

namespace
{
    constexpr int numParameters = 122;
    constexpr int firstMasterIndex = 84;
    constexpr int bypassIndex = 117;

    juce::MemoryBlock withOtherMagic (juce::MemoryBlock block)
    {
        static_cast<char*> (block.getData())[0] ^= 0x55;
        return block;
    }
}

TEST (StateRules, TheDoorDecidesHowItsStateIsApplied)
{
    enum Door { host, preset };
    enum Then { closeWindow, lock, unlock };
    // restore: applied as a host restore (options and every value taken); keep: the master section kept.
    const struct { const char* what; Door door; bool windowOpen, locked; Then then; bool restore, keep; } cases[] = {
        { "host door in the window, the window closes", host, true, true, closeWindow, true, false },
        { "preset door in the window, the window closes", preset, true, true, closeWindow, true, false },
        { "host door after the window, then locked", host, false, false, lock, false, false },
        { "preset door after the window, then locked", preset, false, false, lock, false, false },
        { "host door after the window, locked, then unlocked", host, false, true, unlock, false, true },
        { "preset door after the window, locked, then unlocked", preset, false, true, unlock, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QvtesselAudioProcessor donor;
        for (int i = 0; i < numParameters; ++i)
            setNormalised (donor, i, std::fmod (0.61f + 0.137f * (float) i, 1.0f));
        setNormalised (donor, bypassIndex, 1.0f);
        donor.getUiState().setProperty ("rndopt_mod", 1, nullptr);
        const auto saved = stateOf (donor);

        QvtesselAudioProcessor p;
        if (! c.windowOpen)
            p.timerCallback (QvtesselAudioProcessor::hostRestoreWindowTimer);
        p.getUiState().setProperty ("masterlock", c.locked ? 1 : 0, nullptr);
        std::vector<float> before;
        for (int i = 0; i < numParameters; ++i)
            before.push_back (p.getParameterByIndex (i));

        // From a host's thread, so the rest waits for the message thread while the rules change.
        std::thread door ([&]
        {
            if (c.door == host)
                p.setStateInformation (saved.getData(), (int) saved.getSize());
            else
                p.setPendingState (elementOf (saved));
        });
        door.join();

        if (c.then == closeWindow)
            p.timerCallback (QvtesselAudioProcessor::hostRestoreWindowTimer);
        else
            p.getUiState().setProperty ("masterlock", c.then == lock ? 1 : 0, nullptr);
        const int lockBeforeApplying = (int) p.getUiState()["masterlock"];
        // Read back while it waits, the state is already as its application leaves it, by its rules.
        const auto readWhileWaiting = p.createStateText();

        applyPendingRest (p);
        EXPECT_EQ (p.createStateText(), readWhileWaiting);

        EXPECT_EQ ((int) p.getUiState()["rndopt_mod"], c.restore ? 1 : 0);
        EXPECT_EQ ((int) p.getUiState()["masterlock"], c.restore ? 0 : lockBeforeApplying);
        for (int i = 0; i < numParameters; ++i)
        {
            const float expected = (c.keep && i >= firstMasterIndex) ? before[(size_t) i] : donor.getParameterByIndex (i);
            EXPECT_NEAR (p.getParameterByIndex (i), expected, 1.0e-5f * juce::jmax (1.0f, std::abs (expected))) << p.getParameterIds()[i];
        }
        p.prepareToPlay (48000.0, 64);   // nothing heard yet: the sound switches here
        EXPECT_EQ (p.isBypassed(), p.getParameterByIndex (bypassIndex) > 0.0f);
    }
}

TEST (StateRules, ARefusedStateLeavesTheRestoreWindowAsItWas)
{
    QvtesselAudioProcessor donor;
    auto overCap = donor.createStateXml();
    overCap.setAttribute ("presetName", juce::String::repeatedString ("n", 4097));
    const struct { const char* what; juce::MemoryBlock block; } refused[] = {
        { "8 bytes", juce::MemoryBlock (8, true) },
        { "another program's magic", withOtherMagic (blockOfText ("<QVTESSELFREE/>")) },
        { "text that is not XML", blockOfText ("QVTESSELFREE") },
        { "a preset name over its cap", blockOf (overCap) },
    };

    QvtesselAudioProcessor p;
    constexpr int window = QvtesselAudioProcessor::hostRestoreWindowTimer;
    ASSERT_EQ (p.juce::MultiTimer::getTimerInterval (window), 2000);
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_FALSE (p.isStatePending());
        EXPECT_TRUE (p.isHostRestoreOpen());
        EXPECT_EQ (p.juce::MultiTimer::getTimerInterval (window), 2000);   // not cut short
    }

    // A state taken from a host's thread is a host restore, and the window closes 200 ms after its door,
    // or as its rest is applied.
    auto restored = donor.createStateXml();
    restored.setAttribute ("presetName", "Restored");
    const auto accepted = blockOf (restored);
    std::thread door ([&] { p.setStateInformation (accepted.getData(), (int) accepted.getSize()); });
    door.join();
    EXPECT_TRUE (p.isStatePending());
    EXPECT_TRUE (p.isHostRestoreOpen());
    EXPECT_EQ (p.juce::MultiTimer::getTimerInterval (window), 200);
    applyPendingRest (p);
    EXPECT_FALSE (p.isHostRestoreOpen());
}
