// The host's bypass and a restored state: hosts read the bypass right after they hand a state over,
// so setStateInformation gives it the value the state will give it when applied. The sound follows with
// the rest of the state, behind the fade; the host hears of the change once; nothing marks the preset.
#include "StateTestSupport.h"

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
