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

    /** A processor that holds the thread reaching one step of the bypass hand-over, and does something
        else meanwhile, once. */
    struct HeldProcessor : QvtesselAudioProcessor
    {
        using Step = HandOverStep;

        void handOverStep (Step step) override
        {
            if (step == holdAt && ! held.exchange (true))
                whileHeld();
        }

        std::optional<Step> holdAt;          // set before any other thread starts
        std::function<void()> whileHeld;
        std::atomic<bool> held { false };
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

// The hand-over between a host thread's door and the message thread's application, with one thread held
// between two of its steps while the other acts: the message thread applies the state that was waiting,
// a second door hands over a later state, or the host automates the bypass. However they interleave,
// once the last state is applied the sound follows the parameter.
TEST (StateBypass, ConcurrentHandOverEndsWithTheParameterSounded)
{
    using Step = HeldProcessor::Step;
    enum Meanwhile { applyWaitingState, handOverLaterState, automate };
    const struct { Step step; const char* name; } doorSteps[] = {
        { Step::doorDecided, "the door decided" }, { Step::bypassMarked, "the door marked the bypass" },
        { Step::bypassSetAhead, "the door set the bypass" }, { Step::bypassUnmarked, "the door unmarked it" } };
    const struct { Step step; const char* name; } applicationSteps[] = {
        { Step::stateTaken, "the application took the state" }, { Step::stateStored, "the application stored it" },
        { Step::bypassRead, "the application read the bypass" } };
    const char* meanwhileNames[] = { "the waiting state applied", "a later state handed over", "the bypass automated" };

    struct Case { Step holdAt; const char* name; bool holdsDoor; Meanwhile meanwhile; };
    std::vector<Case> cases;
    for (const auto& s : doorSteps)
        for (auto meanwhile : { applyWaitingState, automate })
            cases.push_back ({ s.step, s.name, true, meanwhile });
    for (const auto& s : applicationSteps)
        for (auto meanwhile : { handOverLaterState, automate })
            cases.push_back ({ s.step, s.name, false, meanwhile });

    const auto stateWithBypass = [] (float value)
    {
        QvtesselAudioProcessor donor;
        setNormalised (donor, bypassIndex, value);
        return stateOf (donor);
    };

    for (const bool laterBypassed : { true, false })
    {
        const auto waiting = stateWithBypass (laterBypassed ? 0.0f : 1.0f);
        const auto later = stateWithBypass (laterBypassed ? 1.0f : 0.0f);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "held when " << c.name << ", meanwhile " << meanwhileNames[c.meanwhile]
                                             << ", the later state bypassed: " << laterBypassed);
            HeldProcessor p;
            p.prepareToPlay (48000.0, 64);
            p.setStateInformation (waiting.getData(), (int) waiting.getSize());
            p.holdAt = c.holdAt;

            auto* bypass = p.getBypassParameter();
            const auto handOverLater = [&] { p.setStateInformation (later.getData(), (int) later.getSize()); };
            const auto automateBypass = [&] { bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f); };
            const auto applyWaiting = [&] { p.timerCallback (QvtesselAudioProcessor::applyStateTimer); };

            if (c.holdsDoor)
            {
                // The later state's door on a host thread, held; the message thread acts meanwhile.
                Stages stages;
                p.whileHeld = [&] { stages.reach (1); stages.waitFor (2); };
                std::thread door ([&] { handOverLater(); stages.reach (1); });
                EXPECT_TRUE (stages.waitFor (1));
                EXPECT_TRUE (p.held.load());
                if (c.meanwhile == applyWaitingState)
                    applyWaiting();
                else
                    std::thread (automateBypass).join();
                stages.reach (2);
                door.join();
            }
            else
            {
                // The waiting state's application, held; a host thread acts meanwhile.
                p.whileHeld = [&] { std::thread (c.meanwhile == handOverLaterState ? std::function<void()> (handOverLater)
                                                                                     : std::function<void()> (automateBypass)).join(); };
                applyWaiting();
                EXPECT_TRUE (p.held.load());
            }

            applyWaiting();   // whatever is still waiting
            EXPECT_EQ (p.isBypassed(), p.getParameterByIndex (bypassIndex) > 0.0f);
            if (c.meanwhile != automate)
                EXPECT_EQ (p.getParameterByIndex (bypassIndex), laterBypassed ? 1.0f : 0.0f);   // the later state is the last
        }
    }
}
