// The help texts of every control the editor shows, spelt as the product spells them.
#include "EditorTestSupport.h"

namespace
{
    void collectTips (juce::Component& c, juce::StringArray& tips)
    {
        if (c.getWidth() <= 0 || c.getHeight() <= 0 || ! c.isVisible())
            return;
        if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
            if (client->getTooltip().isNotEmpty())
                tips.add (client->getTooltip());
        for (auto* child : c.getChildren())
            collectTips (*child, tips);
    }
}

struct EditorTexts : qvtest::EditorFixture {};

TEST_F (EditorTexts, EveryShownControlCarriesItsHelpText)
{
    open();
    juce::StringArray tips;
    collectTips (mainPanel(), tips);
    tips.sort (false);

    juce::StringArray expected {
        "Vol: Sets the amp level", "Pan: Controls the pan position",
        "Sens: The higher this value, the ducking will occur at a lower threshold level",
        "Atk: Sets the time it takes the ducking signal level to reach target level",
        "Rel: Sets the time it takes the ducking signal to return to initial level",
        "Power Button: Ducker on/off", "Side-Chain: The durcker reacts to the side-chain signal",
        "Low Gain : Sets the gain for low band", "Low Freq : Adjusts the cutoff frequency for low band",
        "Mid Gain : Sets the gain for mid band", "Mid Freq : Adjusts the cutoff frequency for mid band",
        "High Gain : Sets the gain for high band", "High Freq : Adjusts the cutoff frequency for high band",
        "3Band EQ on/off",
        "In: Sets the main input level", "Mix: Sets the dry/wet balance", "Out: Sets the main output level",
        "Limiter: Turns limiter on/off", "Bypass: Bypass on/off",
        "Master Control Lock: If the lock is active, the master parameter will not be changed when you load a new preset",
    };
    // The SIMPLE panel, linked: TimeR and the right Sync are hidden.
    expected.addArray ({
        "Delay Time Left: Controls the delay time. By unlinking the left/right time, you can set them independently",
        "Offset: Sets the delay time offset between left and right.Left/right unlinked is not available",
        "Feedback: Sets the feedback level", "Cross Feedback: Sets the cross feedback level",
        "HP: Sets the cutoff freq of highpass filter", "LP: Sets the cutoff freq of lowpass filter",
        "Bpm Sync Left: Delay time will be synced to the host bpm speed", "PingPong: Delay is set to pingpong mode",
        "Left/Right Unilink: Unlinks left/right delay time", "FB Pol Invert: Inverts feedback signal polarity",
        "Delay Buffer Clear: Clears delay buffer",
    });
    // The menu strip (the version label carries none).
    expected.addArray ({ "Plugin Menu", "Preset", "Preset Change Arrow", "Preset Change Arrow",
                         "Save: Overwrites the existing preset", "Save as: Saves as a new preset", "Undo", "Redo" });
    for (int s = 0; s < 3; ++s)
        expected.add ("Delay Time Range: Sets the delya time range, short(30 ~ 300), med(100 ~ 1000), long(800 ~ 3200)");
    for (int u = 0; u < 4; ++u)
    {
        expected.add ("Dice: Left click = Randomize, Right click = Clear");
        expected.add ("Rand Range: Sets the randomization range, 0 ~ 100%");
    }
    expected.sort (false);
    EXPECT_EQ (tips, expected);

    // The option buttons are made, with their texts, but never shown.
    auto& rnd = mainPanel().getMasterSection().getRndPanel();
    EXPECT_EQ (rnd.getOptionButton (0).getButtonText(), "FX Typ");
    EXPECT_EQ (rnd.getOptionButton (0).getTooltip(), "FX Type Option: When active, the fx type will be randomized");
    EXPECT_EQ (rnd.getOptionButton (1).getButtonText(), "Mod");
    EXPECT_EQ (rnd.getOptionButton (1).getTooltip(),
               "Mod Option: When this is active, the Mod Source and Mod Depth values of a target parameter will also be randomized");
    EXPECT_EQ (mainPanel().getDuckerPanel().getTitle().getText(), "DUCKER");
    EXPECT_EQ (mainPanel().getEqPanel().getTitle().getText(), "EQ");
    EXPECT_EQ (rnd.getLabel().getText(), "RND");
}
