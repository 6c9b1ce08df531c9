// The host's bypass and a restored state: hosts read the bypass right after they hand a state over, so the
// door gives it the state's value before it returns, as every parameter. The sound follows with the rest
// of the state's sound, behind the fade; the host hears of the change once; nothing marks the preset.
#include "StateTestSupport.h"
#include <functional>
#include <optional>
#include <thread>

using namespace qvtest;

namespace
{
    constexpr int bypassIndex = 117;

    /** Counts the changes of one parameter that the processor announces to its host. */
    struct Announcements : juce::AudioProcessorListener
    {
        int count = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { count += index == bypassIndex ? 1 : 0; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    constexpr int feedbackIndex = ParamIndex::delayFeedback;

    /** What the blocks did: whether they passed the input through, and the last sample of the output. */
    struct Heard
    {
        bool bypassed;
        float last;
    };

    /** Plays 40 ms of a steady input at 48 kHz, longer than the output's 30 ms fade. */
    Heard playSteady (QvtesselAudioProcessor& p)
    {
        auto buffer = constantBuffer (3, 1920, 0.25f);
        runBlocks (p, buffer, 64);
        return { p.isBypassed(), buffer.getSample (0, buffer.getNumSamples() - 1) };
    }
}

TEST (StateBypass, TheDoorSetsItBeforeReturning)
{
    enum Door { host, preset };
    // applied: the state's bypass, from the door on; taken: the state was.
    const struct { const char* what; bool windowOpen, locked; Door door; const char* tag; juce::String presetName; bool applied, taken; } cases[] = {
        { "host restore", true, false, host, "QVTESSELFREE", "saved", true, true },
        { "host restore into a locked instance", true, true, host, "QVTESSELFREE", "saved", true, true },
        { "after the window", false, false, host, "QVTESSELFREE", "saved", true, true },
        { "after the window, master locked", false, true, host, "QVTESSELFREE", "saved", false, true },
        { "a foreign element", true, false, host, "OTHERPLUGIN", "saved", false, false },
        { "a preset name over its cap", true, false, host, "QVTESSELFREE", juce::String::repeatedString ("n", 4097), false, false },
        { "a preset door", true, false, preset, "QVTESSELFREE", "saved", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QvtesselAudioProcessor donor;
        setNormalised (donor, bypassIndex, 1.0f);
        auto saved = donor.createStateXml();
        saved.setTagName (c.tag);
        saved.setAttribute ("presetName", c.presetName);

        QvtesselAudioProcessor p;
        p.prepareToPlay (48000.0, 64);
        if (! c.windowOpen)
        {
            p.setPendingState (std::make_unique<juce::XmlElement> ("ANOTHERPLUGIN"));
            waitForState (p);
        }
        p.getUiState().setProperty ("masterlock", c.locked ? 1 : 0, nullptr);
        p.setPresetName ("before");
        Announcements announcements;
        p.addListener (&announcements);

        playOneBlock (p);   // the host plays: the state's sound follows by the fade
        if (c.door == host)
        {
            const auto block = blockOf (saved);
            p.setStateInformation (block.getData(), (int) block.getSize());
        }
        else
        {
            p.setPendingState (std::make_unique<juce::XmlElement> (saved));
        }

        EXPECT_EQ (p.getParameterByIndex (bypassIndex), c.applied ? 1.0f : 0.0f);
        EXPECT_EQ (announcements.count, c.applied ? 1 : 0) << "told once, during the door";
        EXPECT_FALSE (p.isBypassed());   // the sound follows with the state's
        EXPECT_EQ (playSteady (p).bypassed, c.applied);
        EXPECT_EQ (announcements.count, c.applied ? 1 : 0);

        // Every timer a parameter change starts has had its turn: the name is the state's, unmarked.
        ASSERT_TRUE (pumpUntilPresetMarkDue (p));
        EXPECT_EQ (p.presetName.toString(), c.taken ? "saved" : "before");
        p.removeListener (&announcements);
    }
}

// A block while a door stores its state (held once it has stored the bypass, and the host automating the
// bypass from another thread meanwhile, or not) keeps the bypass and the level it had:
// nothing of the state is heard before the door closes. Then the blocks fade out and switch, and the sound
// follows the parameter, the host's automation after the door's store included.
TEST (StateBypass, ABlockDuringADoorKeepsTheBypassItHad)
{
    const struct { const char* what; bool automate; } cases[] = {
        { "a door held once it stored the bypass", false },
        { "a door held after it stored the bypass, the bypass automated meanwhile", true },
    };

    for (const bool bypassed : { true, false })
    {
        QvtesselAudioProcessor donor;
        setNormalised (donor, bypassIndex, bypassed ? 1.0f : 0.0f);
        setNormalised (donor, feedbackIndex, 0.2f);
        setNormalised (donor, ParamIndex::rndRangeEq, 0.9f);   // stored after the bypass
        const auto state = stateOf (donor);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << ", the state bypassed: " << bypassed);
            QvtesselAudioProcessor p;
            p.prepareToPlay (48000.0, 64);
            setNormalised (p, bypassIndex, bypassed ? 0.0f : 1.0f);
            const auto before = playSteady (p);
            ASSERT_EQ (before.bypassed, ! bypassed);

            auto* bypass = p.getBypassParameter();
            HoldOnAnnouncement hold;
            // A thread held in a parameter's announcement holds that parameter's listener lock: the
            // automation waits for a door held in the bypass's own, so it is held in a later one.
            hold.parameterIndex = c.automate ? (int) ParamIndex::rndRangeEq : bypassIndex;
            std::optional<Heard> whileHeld;
            hold.whileHeld = [&]
            {
                if (c.automate)
                    std::thread ([&] { bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f); }).join();
                std::thread ([&] { whileHeld = playSteady (p); }).join();
            };
            p.addListener (&hold);
            std::thread door ([&]
            {
                hold.holder = std::this_thread::get_id();
                p.setStateInformation (state.getData(), (int) state.getSize());
            });
            door.join();
            p.removeListener (&hold);

            ASSERT_TRUE (hold.held.load());
            ASSERT_TRUE (whileHeld.has_value());
            EXPECT_EQ (whileHeld->bypassed, ! bypassed) << "the bypass sounded ahead of its state";
            EXPECT_EQ (whileHeld->last, before.last) << "the level changed during the door";

            playSteady (p);   // the fade-out, the switch and the fade-in's start
            const auto after = playSteady (p);
            EXPECT_FALSE (p.isSoundAhead());
            EXPECT_EQ (after.bypassed, p.getParameterByIndex (bypassIndex) > 0.0f);
            EXPECT_EQ (after.last == 0.25f, after.bypassed) << "the output is the input exactly when bypassed";
            EXPECT_EQ (after.bypassed, c.automate ? ! bypassed : bypassed);
            applyPendingRest (p);
            EXPECT_FALSE (p.isStatePending());
        }
    }
}

// A hand-over leaves nothing behind on the thread its door ran on (here the message thread, whose host
// restores states and whose editor has the Bypass switch): the next bypass change from that thread
// sounds at the next block, either way.
TEST (StateBypass, ABypassChangeOnTheDoorsThreadAfterAHandOverSounds)
{
    QvtesselAudioProcessor donor;
    const auto saved = stateOf (donor);
    QvtesselAudioProcessor p;
    p.prepareToPlay (48000.0, 64);

    p.setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_FALSE (p.isStatePending());

    for (const bool on : { true, false, true })
    {
        SCOPED_TRACE (on);
        setNormalised (p, bypassIndex, on ? 1.0f : 0.0f);
        const auto heard = playSteady (p);
        EXPECT_EQ (heard.bypassed, on);
        EXPECT_EQ (heard.last == 0.25f, on) << "the output is the input exactly when bypassed";
    }
}
