// The FX-unit panel's type selection: stepping, captions and colours, defaults, held values, the time
// knobs' texts and the power switch.
#include "ui/editor/fxunit/QvFx_MainPanel2.h"
#include "plugin/palette/GuiPalette.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    // GoogleTest builds a new fixture for each test, so the type, hold value and switches set by
    // one test don't reach the next.
    struct FxUnitPanel : ::testing::Test
    {
        QvFx_MainPanel2 panel;
        PaletteRef palette;
        FxTypeTableRef table;

        FxUnitPanel() { panel.setSize (800, 250); }

        /** Selects a type the way the user does: the selector's change calls the panel back. */
        void selectType (int t)  { panel.getTypeSelector().setSelectedItemIndex (t, juce::sendNotificationSync); }

        /** Every value of the unit away from any type's defaults: knobs, depths, sources, buttons, slider. */
        void scramble()
        {
            // The knobs get 0.123, 0.223, 0.323 and 0.423, so a value that ends up on the wrong
            // knob shows in the comparison.
            for (int i = 0; i < 4; ++i)
            {
                auto& unit = panel.getKnobUnit (i);
                unit.getFxKnob().setValue (0.123 + 0.1 * i, juce::sendNotificationSync);
                for (int s = 0; s < 2; ++s)
                {
                    unit.getModKnob (s).setSource (3 + s);
                    unit.getModKnob (s).setDepth (-0.37f);
                }
                // Set silently, so that only the stored state changes and the panel doesn't react
                // to a click.
                panel.getUnitButton (i).setToggleState (true, juce::dontSendNotification);
            }
            auto& slider = panel.getSliderUnit();
            slider.getSlider().setValue (0.321, juce::sendNotificationSync);
            for (int s = 0; s < 2; ++s)
            {
                slider.getModKnob (s).setSource (6);
                slider.getModKnob (s).setDepth (0.44f);
            }
        }

        /** Knob values, depths, sources, button states and the slider's, in one list. */
        std::vector<double> state()
        {
            // The order matters to callers that spell out the expected list: for each knob its
            // value, depth and source of slot 0, depth and source of slot 1, then the button;
            // after that the slider's value and its two slots. That makes 4 * 6 + 5 = 29 numbers.
            std::vector<double> v;
            for (int i = 0; i < 4; ++i)
            {
                auto& unit = panel.getKnobUnit (i);
                v.push_back (unit.getFxKnob().getValue());
                for (int s = 0; s < 2; ++s)
                {
                    v.push_back (unit.getModKnob (s).getDepth());
                    v.push_back (unit.getModKnob (s).getSourceSlider().getValue());
                }
                v.push_back (panel.getUnitButton (i).getToggleState() ? 1.0 : 0.0);
            }
            auto& slider = panel.getSliderUnit();
            v.push_back (slider.getSlider().getValue());
            for (int s = 0; s < 2; ++s)
            {
                v.push_back (slider.getModKnob (s).getDepth());
                v.push_back (slider.getModKnob (s).getSourceSlider().getValue());
            }
            return v;
        }
    };
}

TEST_F (FxUnitPanel, ConstructionListsTheTypesInTableOrderAndStartsEmptyAndPowered)
{
    auto& selector = panel.getTypeSelector();
    ASSERT_EQ (selector.getNumItems(), FxTypeTable::numTypes);
    // ComboBox reserves id 0 for "nothing selected", so an item with that id could not be
    // selected, and a repeated id would make two types indistinguishable. The set's size proves
    // that the ids are distinct.
    std::set<int> ids;
    for (int i = 0; i < selector.getNumItems(); ++i)
    {
        EXPECT_NE (selector.getItemId (i), 0);
        ids.insert (selector.getItemId (i));
        EXPECT_FALSE (selector.getItemText (i).isEmpty());
    }
    EXPECT_EQ ((int) ids.size(), FxTypeTable::numTypes);

    EXPECT_EQ (selector.getSelectedItemIndex(), 0);
    EXPECT_TRUE (panel.getPowerButton().getToggleState());
    EXPECT_TRUE (panel.getKnobUnit (0).isEnabled());
    EXPECT_EQ (panel.getHoldValue().toString().getIntValue(), 0);
    EXPECT_TRUE (panel.randomiseKnobs);
    EXPECT_EQ (panel.owner, &panel);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panel.getKnobUnit (i).getFxKnob().getName(), "----");
        EXPECT_EQ (panel.getUnitButton (i).getButtonText(), "----");
    }
    EXPECT_EQ (panel.getSliderUnit().getSlider().getValue(), 0.5); // type 0's level
}

TEST_F (FxUnitPanel, StepFxTypeWrapsOverAllTypes)
{
    struct Case { int from; bool forward; int expected; };
    // With 23 types, 22 + 1 wraps to 0 and 0 - 1 to 22. No selection counts as index -1: forward
    // gives 0, back gives -2, which wraps to 21.
    const Case cases[] = { { 22, true, 0 }, { 0, false, 22 }, { -1, false, 21 }, { -1, true, 0 }, { 5, true, 6 }, { 5, false, 4 } };

    for (const auto& c : cases)
    {
        auto& selector = panel.getTypeSelector();
        // Id 0 clears the selection, after which the selected index reads -1.
        if (c.from < 0)
            selector.setSelectedId (0, juce::dontSendNotification);
        else
            selector.setSelectedItemIndex (c.from, juce::dontSendNotification);

        panel.stepFxType (c.forward);
        EXPECT_EQ (selector.getSelectedItemIndex(), c.expected) << c.from << (c.forward ? " forward" : " back");
    }
}

TEST_F (FxUnitPanel, StepButtonsStepAndTheChangeArrivesAsynchronously)
{
    // triggerClick is itself asynchronous, and so is the selector's change.
    panel.getTypeStepButton (1).triggerClick();
    // Waits for the caption and not for the index, because the caption changes only once the
    // selector's change has reached the panel; the index may already be new before that.
    EXPECT_TRUE (qvtest::pumpUntil ([this] { return panel.getKnobUnit (0).getFxKnob().getName() == "Time"; }));
    EXPECT_EQ (panel.getTypeSelector().getSelectedItemIndex(), 1);
    EXPECT_EQ (panel.getKnobUnit (0).getFxKnob().getName(), "Time");
}

TEST_F (FxUnitPanel, TypeChangeSetsCaptionsButtonTextsAndCategoryColours)
{
    struct Case { int type; juce::Colour colour; };
    // The rows take the first and last type of each colour range, so a shifted boundary is caught:
    // 1 to 5 use palette entry 48, 6 to 9 use 49, 10 to 13 use 50, 14 and 15 use 51, 16 to 18 use
    // 52, 19 to 21 use 53, and 22 uses 54. Type 0 has a fixed grey that doesn't come from the
    // palette.
    const Case cases[] = {
        { 0, juce::Colour (0xff707070) }, { 1, palette->operator[] (48) }, { 5, palette->operator[] (48) },
        { 6, palette->operator[] (49) }, { 9, palette->operator[] (49) }, { 10, palette->operator[] (50) },
        { 13, palette->operator[] (50) }, { 14, palette->operator[] (51) }, { 15, palette->operator[] (51) },
        { 16, palette->operator[] (52) }, { 18, palette->operator[] (52) }, { 19, palette->operator[] (53) },
        { 21, palette->operator[] (53) }, { 22, palette->operator[] (54) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        selectType (c.type);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (panel.getKnobUnit (i).getFxKnob().getName(), table->knobCaptions[(size_t) c.type][(size_t) i]);
            EXPECT_EQ (panel.getUnitButton (i).getButtonText(), table->buttonCaptions[(size_t) c.type][(size_t) i]);
            EXPECT_EQ (panel.getUnitButton (i).findColour (juce::TextButton::buttonOnColourId), c.colour);
            for (int s = 0; s < 2; ++s)
            {
                // The modulation knobs' colour is expected to be the same for all types, unlike
                // the button and slider colours around it.
                EXPECT_TRUE (panel.getKnobUnit (i).getModKnob (s).usesAltColours());
                EXPECT_EQ (panel.getKnobUnit (i).getModKnob (s).getUnitColour (0), palette->operator[] (37));
            }
        }
        EXPECT_EQ (panel.getSliderUnit().getSlider().findColour (juce::Slider::trackColourId), c.colour);
    }

    // No selection reads as the empty unit, in grey.
    selectType (14);
    // Starting from type 14, which has a palette colour and its own captions, shows that clearing
    // the selection really resets both.
    panel.getTypeSelector().setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (panel.getUnitButton (0).findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff707070));
    EXPECT_EQ (panel.getKnobUnit (0).getFxKnob().getName(), "----");
    // 23 is one past the last type; an index outside the table falls back to the grey.
    EXPECT_EQ (panel.categoryColour (23), juce::Colour (0xff707070));
}

TEST_F (FxUnitPanel, TypeChangeLoadsDefaultsUnlessHoldValueReadsOne)
{
    for (int type : { 1, 9, 22 })
    {
        SCOPED_TRACE (type);
        // Moves the values away from the defaults first, otherwise a type change that loaded
        // nothing could still pass.
        scramble();
        selectType (type);
        const auto& d = table->defaults[(size_t) type];
        // Follows the order of state(): each knob has its default followed by five zeros for
        // depths, sources and button, and the slider has d[4] followed by four zeros.
        const std::vector<double> expected { d[0], 0, 0, 0, 0, 0, d[1], 0, 0, 0, 0, 0, d[2], 0, 0, 0, 0, 0,
                                             d[3], 0, 0, 0, 0, 0, d[4], 0, 0, 0, 0 };
        EXPECT_EQ (state(), expected);
    }

    // Both texts read as the integer 1, so the hold value is compared as a number and not as a
    // string.
    for (const char* hold : { "1", "01" })
    {
        panel.getHoldValue() = hold;
        scramble();
        const auto before = state();
        // Picks a type other than the current one: 22 goes to 14 on the first pass and 14 to 5 on
        // the second. ComboBox sends no change when the same item is selected again, and the check
        // would then pass without testing anything.
        selectType (panel.getTypeSelector().getSelectedItemIndex() == 14 ? 5 : 14);
        EXPECT_EQ (state(), before) << hold;
        // Only captions and colours followed the type.
        EXPECT_EQ (panel.getKnobUnit (0).getFxKnob().getName(),
                   table->knobCaptions[(size_t) panel.getTypeSelector().getSelectedItemIndex()][0]);
    }

    // Holding needs exactly one, so another non-zero number still lets the type change load its
    // defaults.
    panel.getHoldValue() = "2";
    scramble();
    selectType (6);
    EXPECT_EQ (panel.getKnobUnit (2).getFxKnob().getValue(), table->defaults[6][2]);
    EXPECT_FALSE (panel.getUnitButton (0).getToggleState());
}

TEST_F (FxUnitPanel, DelayTimeKnobsShowNotesWhileSyncIsOnAndMillisecondsOtherwise)
{
    const auto textOf = [this] (int unit) { return panel.getKnobUnit (unit).getFxKnob().getTextFromValue (0.37); };
    // Reference texts taken straight from the table, for the same value that textOf() asks the
    // knobs to format.
    const auto ms = table->delayTimeFormatter (0.37f), note = table->noteFormatter (0.37f);
    // If both formatters gave the same text, the comparisons below could not tell which one is in
    // use, so the test stops here.
    ASSERT_NE (ms, note);

    // timeKnobs counts from knob 0, and button i switches the text of knob i. Type 2 has two such
    // pairs, the other types here have one.
    struct Case { int type; int timeKnobs; };
    for (const auto& c : { Case { 1, 1 }, Case { 2, 2 }, Case { 3, 1 }, Case { 4, 1 } })
    {
        SCOPED_TRACE (c.type);
        // Loading the type's defaults also switches the buttons off, which is why each round
        // starts in milliseconds even if the previous one left button 1 on.
        selectType (c.type);
        for (int i = 0; i < c.timeKnobs; ++i)
            EXPECT_EQ (textOf (i), ms);

        // The unit buttons switch the texts.
        for (int i = 0; i < c.timeKnobs; ++i)
            panel.getUnitButton (i).setToggleState (true, juce::sendNotification);
        for (int i = 0; i < c.timeKnobs; ++i)
            EXPECT_EQ (textOf (i), note);
        // Switching back shows that the text follows the button's state in both directions.
        panel.getUnitButton (0).setToggleState (false, juce::sendNotification);
        EXPECT_EQ (textOf (0), ms);
    }

    // Other types take their own formatters where they show a pop-up, and the Sync-like buttons there
    // change nothing.
    selectType (8);
    EXPECT_EQ (textOf (0), table->formatters[8][0] (0.37f));
    panel.getUnitButton (0).setToggleState (true, juce::sendNotification);
    EXPECT_EQ (textOf (0), table->formatters[8][0] (0.37f));
}

TEST_F (FxUnitPanel, PowerEnablesKnobsButtonsAndSliderOnly)
{
    // Off comes first because the panel starts powered, and setToggleState sends nothing when the
    // state stays the same.
    for (bool on : { false, true })
    {
        panel.getPowerButton().setToggleState (on, juce::sendNotification);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (panel.getKnobUnit (i).isEnabled(), on);
            // Component::isEnabled() also asks the parents, so a modulation knob inside a disabled
            // unit reads as disabled without being switched off itself.
            EXPECT_EQ (panel.getKnobUnit (i).getModKnob (1).isEnabled(), on);
            EXPECT_EQ (panel.getUnitButton (i).isEnabled(), on);
        }
        EXPECT_EQ (panel.getSliderUnit().isEnabled(), on);
        // These stay enabled in both rounds, so a type can still be chosen while the unit is off.
        EXPECT_TRUE (panel.getTypeSelector().isEnabled());
        EXPECT_TRUE (panel.getTypeStepButton (0).isEnabled());
        EXPECT_TRUE (panel.getAuxButton (0).isEnabled());
    }
}
