// The host's bypass and a restored state: hosts read the bypass right after they hand a state over,
// so setStateInformation gives it the value the state will give it when applied. The sound follows with
// the rest of the state, behind the fade; the host hears of the change once; nothing marks the preset.
#include "StateTestSupport.h"
#include <condition_variable>
#include <functional>
#include <mutex>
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

    /** Stages two threads pass in turn: one waits until the other has reached a stage. */
    struct Stages
    {
        void reach (int next)
        {
            {
                const std::lock_guard<std::mutex> l (mutex);
                stage = juce::jmax (stage, next);
            }
            changed.notify_all();
        }

        bool waitFor (int wanted)
        {
            std::unique_lock<std::mutex> l (mutex);
            return changed.wait_for (l, std::chrono::milliseconds (waitBoundMs), [&] { return stage >= wanted; });
        }

        std::mutex mutex;
        std::condition_variable changed;
        int stage = 0;
    };
}

TEST (StateBypass, TheHostDoorSetsItBeforeReturningAsTheStateWillWhenApplied)
{
    enum Door { host, preset };
    // atOnce: the bypass right after the hand-over; applied: after the application; taken: the state was.
    const struct { const char* what; bool windowOpen, locked; Door door; const char* tag; juce::String presetName; bool atOnce, applied, taken; } cases[] = {
        { "host restore", true, false, host, "QVTESSELFREE", "saved", true, true, true },
        { "host restore into a locked instance", true, true, host, "QVTESSELFREE", "saved", true, true, true },
        { "after the window", false, false, host, "QVTESSELFREE", "saved", true, true, true },
        { "after the window, master locked", false, true, host, "QVTESSELFREE", "saved", false, false, true },
        { "a foreign element", true, false, host, "OTHERPLUGIN", "saved", false, false, false },
        { "a preset name over its cap", true, false, host, "QVTESSELFREE", juce::String::repeatedString ("n", 4097), false, false, false },
        { "a preset door", true, false, preset, "QVTESSELFREE", "saved", false, true, true },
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

        playOneBlock (p);   // the host plays: the state waits for its fade-out
        if (c.door == host)
        {
            const auto block = blockOf (saved);
            p.setStateInformation (block.getData(), (int) block.getSize());
        }
        else
        {
            p.setPendingState (std::make_unique<juce::XmlElement> (saved));
        }

        EXPECT_EQ (p.getParameterByIndex (bypassIndex), c.atOnce ? 1.0f : 0.0f);
        EXPECT_FALSE (p.isBypassed());   // the sound follows with the state
        waitForState (p);
        EXPECT_EQ (p.getParameterByIndex (bypassIndex), c.applied ? 1.0f : 0.0f);
        EXPECT_EQ (p.isBypassed(), c.applied);
        EXPECT_EQ (announcements.count, c.applied ? 1 : 0);

        // Every timer a parameter change starts has had its turn: the name is the state's, unmarked.
        ASSERT_TRUE (pumpUntilPresetMarkDue (p));
        EXPECT_EQ (p.presetName.toString(), c.taken ? "saved" : "before");
        p.removeListener (&announcements);
    }
}

namespace
{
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

// Two states on their way at once: a host thread's door held once it has set the bypass ahead while the
// message thread applies the state before it, or the message thread held in the middle of an application
// while a host thread hands a later state over or automates the bypass. Whatever order their steps take,
// the blocks keep the output faded out and their bypass as it was until the last state has been applied;
// then the sound follows the parameter. (A thread held in a parameter's announcement holds that
// parameter's listener locks, so nothing else changes the bypass while a door is held.)
TEST (StateBypass, ConcurrentHandOversKeepTheSoundUntilTheLastIsApplied)
{
    enum Meanwhile { applyWaitingState, handOverLaterState, automate };
    const struct { const char* what; bool holdsDoor; Meanwhile meanwhile; } cases[] = {
        { "a door held once it set the bypass ahead, the state before it applied meanwhile", true, applyWaitingState },
        { "an application held in its stores, a later state handed over meanwhile", false, handOverLaterState },
        { "an application held in its stores, the bypass automated meanwhile", false, automate },
    };

    for (const bool bypassed : { true, false })
    {
        // Both states switch the bypass; they differ in the feedback, so every application stores a value.
        const auto stateWith = [bypassed] (float feedback)
        {
            QvtesselAudioProcessor donor;
            setNormalised (donor, bypassIndex, bypassed ? 1.0f : 0.0f);
            setNormalised (donor, feedbackIndex, feedback);
            return stateOf (donor);
        };
        const auto waiting = stateWith (0.2f), later = stateWith (0.9f);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << ", the states bypassed: " << bypassed);
            QvtesselAudioProcessor p;
            p.prepareToPlay (48000.0, 64);
            setNormalised (p, bypassIndex, bypassed ? 0.0f : 1.0f);
            ASSERT_EQ (playSteady (p).bypassed, ! bypassed);
            HoldOnAnnouncement hold;
            p.addListener (&hold);
            p.setPendingState (elementOf (waiting));

            auto* bypass = p.getBypassParameter();
            const auto handOverLater = [&] { p.setStateInformation (later.getData(), (int) later.getSize()); };
            const auto automateBypass = [&] { bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f); };
            const auto applyWaiting = [&] { applyPendingRest (p); };

            std::optional<Heard> whileHeld;
            if (c.holdsDoor)
            {
                // The later state's door on a host thread, held; the message thread applies the state
                // before it and the audio plays meanwhile.
                hold.parameterIndex = bypassIndex;
                Stages stages;
                hold.whileHeld = [&] { stages.reach (1); stages.waitFor (2); };
                std::thread door ([&] { hold.holder = std::this_thread::get_id(); handOverLater(); stages.reach (1); });
                EXPECT_TRUE (stages.waitFor (1));
                EXPECT_TRUE (hold.held.load());
                applyWaiting();
                whileHeld = playSteady (p);
                stages.reach (2);
                door.join();
            }
            else
            {
                // The waiting state's application, held; a host thread acts and the audio plays meanwhile.
                hold.parameterIndex = feedbackIndex;
                hold.holder = std::this_thread::get_id();
                hold.whileHeld = [&]
                {
                    std::thread (c.meanwhile == handOverLaterState ? std::function<void()> (handOverLater)
                                                                   : std::function<void()> (automateBypass)).join();
                    std::thread ([&] { whileHeld = playSteady (p); }).join();
                };
                applyWaiting();
                EXPECT_TRUE (hold.held.load());
            }

            ASSERT_TRUE (whileHeld.has_value());
            EXPECT_EQ (whileHeld->bypassed, ! bypassed) << "the bypass sounded ahead of its state";
            EXPECT_EQ (whileHeld->last, 0.0f) << "the output was not faded out";

            applyWaiting();   // whatever is still on its way
            p.timerCallback (QvtesselAudioProcessor::fadeInTimer);
            EXPECT_FALSE (p.isStatePending());
            const auto after = playSteady (p);
            EXPECT_EQ (after.bypassed, p.getParameterByIndex (bypassIndex) > 0.0f);
            EXPECT_EQ (after.last == 0.25f, after.bypassed) << "the output is the input exactly when bypassed";
            if (c.meanwhile != automate)
                EXPECT_EQ (after.bypassed, bypassed);   // the states' own bypass
            p.removeListener (&hold);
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
    applyPendingRest (p);
    p.timerCallback (QvtesselAudioProcessor::fadeInTimer);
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
