// The help texts of every control the editor shows, spelt as the product spells them.
#include "EditorTestSupport.h"

namespace
{
    /** The help texts of the controls under c: those shown, or every one, hidden panels included. */
    void collectTips (juce::Component& c, juce::StringArray& tips, bool hiddenToo = false)
    {
        // The test covers the component itself before its children, so a hidden or zero-sized
        // parent drops its whole subtree, even children whose own flag says visible. isVisible
        // reads only the component's own flag, so the editor need not be on the desktop for this
        // to work.
        if (! hiddenToo && (c.getWidth() <= 0 || c.getHeight() <= 0 || ! c.isVisible()))
            return;
        // Components that offer no help text, or an empty one, add nothing, but their children are
        // still searched. Duplicates are kept, so the list also tells how many controls carry a
        // text.
        if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
            if (client->getTooltip().isNotEmpty())
                tips.add (client->getTooltip());
        // Only attached children are reached, so a panel that has no parent must be passed in
        // separately. The flag has to travel down, or hidden controls would be skipped from the
        // second level on.
        for (auto* child : c.getChildren())
            collectTips (*child, tips, hiddenToo);
    }
}

// The derived fixture only gives these tests their own suite name; opening the editor and
// resetting the stored scale and corner setting come from the base.
struct EditorTexts : qvtest::EditorFixture {};

// The shown texts must match the expected list entry for entry, repeats included, so a missing
// text, an extra one or a control that becomes visible by mistake all fail.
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
        "Power Button: Ducker on/off", "Side-Chain: The ducker reacts to the side-chain signal",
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
        "Offset: Sets the delay time offset between left and right. Left/right unlinked is not available",
        "Feedback: Sets the feedback level", "Cross Feedback: Sets the cross feedback level",
        "HP: Sets the cutoff freq of highpass filter", "LP: Sets the cutoff freq of lowpass filter",
        "Bpm Sync Left: Delay time will be synced to the host bpm speed", "PingPong: Delay is set to pingpong mode",
        "Left/Right Unlink: Unlinks left/right delay time", "FB Pol Invert: Inverts feedback signal polarity",
        "Delay Buffer Clear: Clears delay buffer",
    });
    // The menu strip (the version label carries none).
    expected.addArray ({ "Plugin Menu", "Preset", "Preset Change Arrow", "Preset Change Arrow",
                         "Save: Overwrites the existing preset", "Save as: Saves as a new preset", "Undo", "Redo" });
    // One entry per control: the three range controls share the same text, so it must turn up
    // three times.
    for (int s = 0; s < 3; ++s)
        expected.add ("Delay Time Range: Sets the delay time range, short(30 ~ 300), med(100 ~ 1000), long(800 ~ 3200)");
    // Four randomiser units, each with a dice and a range control, add eight entries.
    for (int u = 0; u < 4; ++u)
    {
        expected.add ("Dice: Left click = Randomize, Right click = Clear");
        expected.add ("Rand Range: Sets the randomization range, 0 ~ 100%");
    }
    // Children are visited in component order, which is not the order written here. Both lists are
    // sorted case-sensitively, because the comparison goes position by position; each should hold
    // 50 entries.
    expected.sort (false);
    EXPECT_EQ (tips, expected);

    // The option buttons are made, with their texts, but never shown.
    auto& rnd = mainPanel().getMasterSection().getRndPanel();
    // Were these buttons visible, their texts would be surplus entries in the comparison above, so
    // they are read through the panel instead.
    EXPECT_EQ (rnd.getOptionButton (0).getButtonText(), "FX Typ");
    EXPECT_EQ (rnd.getOptionButton (0).getTooltip(), "FX Type Option: When active, the fx type will be randomized");
    EXPECT_EQ (rnd.getOptionButton (1).getButtonText(), "Mod");
    EXPECT_EQ (rnd.getOptionButton (1).getTooltip(),
               "Mod Option: When this is active, the Mod Source and Mod Depth values of a target parameter will also be randomized");
    EXPECT_EQ (mainPanel().getDuckerPanel().getTitle().getText(), "DUCKER");
    EXPECT_EQ (mainPanel().getEqPanel().getTitle().getText(), "EQ");
    EXPECT_EQ (rnd.getLabel().getText(), "RND");
}

// The slips the help texts once had, and any sentence run into the next: none is left in any control
// the editor builds, shown or not.
TEST_F (EditorTexts, NoHelpTextCarriesASlip)
{
    open();
    juce::StringArray tips;
    collectTips (mainPanel(), tips, true);
    // The mode panels the section builds but never puts in its tabs.
    auto& section = mainPanel().getDelaySection();
    // The element type is spelt out so that each panel pointer converts to the common base class.
    for (juce::Component* panel : std::initializer_list<juce::Component*> { &section.getGroovePanel(), &section.getDualPanel(),
                                                                         &section.getGrainPanel(), &section.getPmPanel() })
        collectTips (*panel, tips, true);
    // The checks below only look for things that must be absent, so an empty or short list would
    // pass them all; this stops the test first.
    ASSERT_GT (tips.size(), 100);

    const char* const oldTexts[] = {
        "Left/Right Unilink: Unlinks left/right delay time",
        "Left/Right Unilink  :  turn on this, delay time of left/right are unlinked, then you can set right delay time independently",
        "Delay Time Range: Sets the delya time range, short(30 ~ 300), med(100 ~ 1000), long(800 ~ 3200)",
        "Side-Chain: The durcker reacts to the side-chain signal",
        "Offset: Sets the delay time offset between left and right.Left/right unlinked is not available",
        "Accent  :  as inceresed this value, delay1 output is emphasized more",
        "Delay Time djustment  :  adjusts both delay time withthin x0.5 ~ x1.0",
        "Diffuse  :  sets the amout of diffuser added to the delayed signal",
        "Vintage Mode  :  in this mode, when delay is expanded by mutiply button, high frequency content of delayed signal will be lost, thus sound becomes darker",
    };
    // This matches a complete text exactly, so it catches an old text that returns unchanged; the
    // word search below catches the same misspelling inside a reworded one.
    for (const auto* old : oldTexts)
        EXPECT_FALSE (tips.contains (old)) << old;

    const char* const misspelt[] = { "Unilink", "delya", "durcker", "inceresed", "djustment", "withthin", "amout", "mutiply" };
    // In "right.Left" the character after the stop is a letter, so the text fails; "x0.5" passes
    // because a digit follows. A stop that ends the text has nothing after it and ends the loop,
    // as does the -1 returned when no further stop is found.
    for (const auto& tip : tips)
    {
        for (const auto* word : misspelt)
            EXPECT_FALSE (tip.containsWholeWord (word)) << tip;
        // A full stop inside a text is followed by a blank (or belongs to a number).
        for (int i = tip.indexOfChar ('.'); i > 0 && i + 1 < tip.length(); i = tip.indexOfChar (i + 1, '.'))
            EXPECT_TRUE (tip[i + 1] == ' ' || juce::CharacterFunctions::isDigit (tip[i + 1])) << tip;
    }
}
