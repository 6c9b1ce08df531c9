// The FX-unit panel's values: the die's randomisation and reset, and applying a preset tree.
#include "ui/editor/fxunit/QvFx_MainPanel2.h"
#include "plugin/params/QvParamBase.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    struct FxUnitValues : ::testing::Test
    {
        QvFx_MainPanel2 panel;
        FxTypeTableRef table;

        FxUnitValues() { panel.setSize (800, 250); }

        // The change is delivered synchronously, so the type's defaults are in place before a test
        // sets its own values; a late delivery would overwrite them.
        void selectType (int t)   { panel.getTypeSelector().setSelectedItemIndex (t, juce::sendNotificationSync); }
        QvModulatableKnob& unit (int i)  { return panel.getKnobUnit (i); }
        double knob (int i)              { return unit (i).getFxKnob().getValue(); }
        bool button (int i)              { return panel.getUnitButton (i).getToggleState(); }
    };
}

TEST_F (FxUnitValues, RandomiseMovesKnobsAroundTheirValuesAndFlipsOnlyButtonsWithAFunction)
{
    selectType (1); // buttons "Sync", "----", "XFB", "----"
    // 0.9 and 0.05 lie closer to the ends of the knob's range than the 0.4 used below, so the
    // limits 0 and 1 given to randomAround come into play.
    const float current[] = { 0.5f, 0.2f, 0.9f, 0.05f };
    for (int i = 0; i < 4; ++i)
    {
        unit (i).getFxKnob().setValue (current[i], juce::sendNotificationSync);
        // Slot 0 gets a source and a depth so that the checks after each randomisation can show
        // that both are left alone.
        unit (i).getModKnob (0).setSource (2);
        unit (i).getModKnob (0).setDepth (0.25f);
    }
    panel.getUnitButton (1).setToggleState (true, juce::dontSendNotification);  // a "----" button left on
    panel.getSliderUnit().getSlider().setValue (0.77, juce::sendNotificationSync);

    // The two seeds belong to separate generators: one supplies knob values, the other button
    // states. With randomiseKnobs off the knobs must stay put while the buttons are still drawn.
    struct Case { float range; bool randomiseKnobs; juce::int64 valueSeed, unitSeed; };
    for (const auto& c : { Case { 0.4f, true, 1234, 99 }, Case { 1.0f, true, 7, 8 }, Case { 0.4f, false, 5, 3 } })
    {
        SCOPED_TRACE (juce::String (c.range) + (c.randomiseKnobs ? " knobs" : " buttons only"));
        panel.randomiseKnobs = c.randomiseKnobs;
        panel.getValueRandom().setSeed (c.valueSeed);
        panel.getUnitRandom().setSeed (c.unitSeed);

        // The same draws, in the same order: one value per knob, one coin per button with a function.
        juce::Random values (c.valueSeed), coins (c.unitSeed);
        double expectedKnobs[4];
        // Reads the knobs before the panel changes them. Each case starts from the values the
        // previous one left, so the expectation uses knob (i) and not current[i], and the cast to
        // float has to stay for the results to match exactly.
        for (int i = 0; i < 4; ++i)
            expectedKnobs[i] = c.randomiseKnobs ? (double) QvParamBase::randomAround (values, (float) knob (i), c.range, 0.0f, 1.0f)
                                                : knob (i);
        // Button 0 takes the first coin and button 2 the second. The "----" buttons must not use
        // up a draw, or button 2 would get the wrong coin.
        const bool expectedButton0 = coins.nextBool(), expectedButton2 = coins.nextBool();

        // True as the second argument randomises; false resets to the type's defaults.
        panel.randomiseUnit (c.range, true);

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (knob (i), expectedKnobs[i]) << i;
            EXPECT_EQ (unit (i).getModKnob (0).getDepth(), 0.25f);
            EXPECT_EQ (unit (i).getModKnob (0).getSourceSlider().getValue(), 2.0);
        }
        EXPECT_EQ (button (0), expectedButton0);
        EXPECT_EQ (button (2), expectedButton2);
        EXPECT_TRUE (button (1));
        EXPECT_FALSE (button (3));
        EXPECT_EQ (panel.getSliderUnit().getSlider().getValue(), 0.77);
        EXPECT_EQ (panel.getTypeSelector().getSelectedItemIndex(), 1);
    }

    // Many draws at a small range stay within it of where they started.
    panel.randomiseKnobs = true;
    // Each round measures from the value just before its own draw, so the knob may wander over the
    // 50 rounds as long as no single step exceeds the range. The extra 1e-6 absorbs float
    // rounding.
    for (int n = 0; n < 50; ++n)
    {
        const double before = knob (3);
        panel.randomiseUnit (0.1f, true);
        EXPECT_LE (std::abs (knob (3) - before), 0.1 + 1e-6);
        EXPECT_TRUE (knob (3) >= 0.0 && knob (3) <= 1.0);
    }
}

TEST_F (FxUnitValues, ResetRestoresTheTypeDefaultsAndClearsDepthsOfUsedSlots)
{
    selectType (9); // defaults 0.5, 0.5, 0.5, 0.5, 0.5
    for (int i = 0; i < 4; ++i)
    {
        unit (i).getFxKnob().setValue (0.11, juce::sendNotificationSync);
        unit (i).getModKnob (0).setSource (4);     // a slot with a source: its depth resets
        unit (i).getModKnob (0).setDepth (0.6f);
        unit (i).getModKnob (1).setDepth (-0.6f);  // no source: its depth stays
        panel.getUnitButton (i).setToggleState (true, juce::dontSendNotification);
    }
    auto& slider = panel.getSliderUnit();
    slider.getSlider().setValue (0.9, juce::sendNotificationSync);
    // Slot 0 of the slider gets a depth but no source and is still expected to reset. Here the
    // slider differs from the knobs, where a depth without a source stays.
    slider.getModKnob (0).setDepth (0.3f);
    slider.getModKnob (1).setSource (7);
    slider.getModKnob (1).setDepth (0.3f);

    // The range is passed but plays no part in the expected results: a reset goes to the defaults
    // exactly.
    panel.randomiseUnit (0.5f, false);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (knob (i), table->defaults[9][(size_t) i]);
        EXPECT_FALSE (button (i));
        EXPECT_EQ (unit (i).getModKnob (0).getDepth(), 0.0);
        // A reset clears the depth of the slot but keeps the source assigned to it.
        EXPECT_EQ (unit (i).getModKnob (0).getSourceSlider().getValue(), 4.0);
        EXPECT_EQ (unit (i).getModKnob (1).getDepth(), -0.6f);
    }
    EXPECT_EQ (slider.getSlider().getValue(), table->defaults[9][4]);
    EXPECT_EQ (slider.getModKnob (0).getDepth(), 0.0);
    EXPECT_EQ (slider.getModKnob (1).getDepth(), 0.0);
    EXPECT_EQ (slider.getModKnob (1).getSourceSlider().getValue(), 7.0);
}

TEST_F (FxUnitValues, DieButtonRandomisesOnClickAndResetsOnRightClick)
{
    selectType (22);
    // A fixed seed gives the same draw on every run, so the check that the knob has moved can't
    // fail by chance.
    panel.getValueRandom().setSeed (42);
    auto& die = panel.getAuxButton (0);
    // Calling clicked() directly passes the mouse button as modifier keys and needs neither a
    // mouse event nor the message loop.
    die.clicked (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_NE (knob (1), table->defaults[22][1]);
    die.clicked (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (knob (1), table->defaults[22][1]);
}

//==============================================================================
namespace
{
    // Builds a tree with all attributes the tests read back. Names count from 1 while the panel's
    // getters count from 0. Knob unit 1 gets 0.1, depths -0.2 and 0.15, and sources 1 and 5; unit
    // 4 gets 0.4, -0.8, 0.6, 4 and 8. Buttons 1 and 3 are on.
    juce::ValueTree fullPreset (int fxIndex)
    {
        juce::ValueTree tree ("qvfxunit");
        for (int i = 1; i <= 4; ++i)
        {
            const juce::String u ("knobUnit" + juce::String (i) + "_");
            tree.setProperty (u + "mainknob", 0.1 * i, nullptr);
            tree.setProperty (u + "modknob1_dep", -0.2 * i, nullptr);
            tree.setProperty (u + "modknob1_src", i, nullptr);
            tree.setProperty (u + "modknob2_dep", 0.15 * i, nullptr);
            tree.setProperty (u + "modknob2_src", 4 + i, nullptr);
            tree.setProperty ("button" + juce::String (i), i % 2, nullptr);
        }
        // The slider's attributes are stored as text and the knobs' as numbers, so both forms have
        // to be readable. 0.625, -0.75 and 0.125 are exact in binary and can be compared without
        // rounding.
        tree.setProperty ("sliderUnit_slider", "0.625", nullptr);
        tree.setProperty ("sliderUnit_modknob1_dep", "-0.75", nullptr);
        tree.setProperty ("sliderUnit_modknob1_src", "8", nullptr);
        tree.setProperty ("sliderUnit_modknob2_dep", "0.125", nullptr);
        tree.setProperty ("sliderUnit_modknob2_src", "1", nullptr);
        tree.setProperty ("fxindex", fxIndex, nullptr);
        return tree;
    }
}

TEST_F (FxUnitValues, PresetRestoresEveryControlEvenWhenItChangesTheType)
{
    // Starts from another type so that the preset causes a real type change, the case in which the
    // new type's defaults could replace the preset's values.
    selectType (3);
    panel.applyFxUnitPreset (fullPreset (19));
    // Runs the queued notifications before checking, so a late type change that overwrote the
    // restored values would be noticed.
    qvtest::dispatchPendingMessages(); // the selector's and the knobs' notifications

    EXPECT_EQ (panel.getTypeSelector().getSelectedItemIndex(), 19);
    EXPECT_EQ (unit (0).getFxKnob().getName(), "Thresh");
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const double n = i + 1;
        EXPECT_EQ (knob (i), 0.1 * n);
        // Depths pass through float, so the expected value is narrowed in the same way; -0.2 as a
        // double would not compare equal. The main knobs keep the double.
        EXPECT_EQ (unit (i).getModKnob (0).getDepth(), (double) (float) (-0.2 * n));
        EXPECT_EQ (unit (i).getModKnob (0).getSourceSlider().getValue(), n);
        EXPECT_EQ (unit (i).getModKnob (1).getDepth(), (double) (float) (0.15 * n));
        EXPECT_EQ (unit (i).getModKnob (1).getSourceSlider().getValue(), 4 + n);
        EXPECT_EQ (button (i), (i + 1) % 2 == 1);
    }
    auto& slider = panel.getSliderUnit();
    EXPECT_EQ (slider.getSlider().getValue(), 0.625);
    EXPECT_EQ (slider.getModKnob (0).getDepth(), -0.75);
    EXPECT_EQ (slider.getModKnob (0).getSourceSlider().getValue(), 8.0);
    EXPECT_EQ (slider.getModKnob (1).getDepth(), 0.125);
    EXPECT_EQ (slider.getModKnob (1).getSourceSlider().getValue(), 1.0);
}

TEST_F (FxUnitValues, PresetAttributesMissingOrUnreadableTakeTheirDefaults)
{
    // A void value stands for a missing attribute. The read function fetches the one control that
    // the attribute affects, so each row checks just that control.
    struct Case { const char* attribute; juce::var value; std::function<double()> read; double expected; };
    auto& slider = panel.getSliderUnit();
    // Depths fall back to 0.5, while knobs, sources, buttons and the slider fall back to 0.
    // "1e999" is too large for a double and counts as unreadable, like "inf". A button is on only
    // above 0.5, so 0.5 is off and 0.5001 on. A missing or unreadable fxindex selects type 0, but
    // a readable one outside 0 to 22 clears the selection, hence -1.
    const Case cases[] = {
        { "knobUnit2_mainknob", {}, [&] { return knob (1); }, 0.0 },
        { "knobUnit2_modknob1_dep", {}, [&] { return unit (1).getModKnob (0).getDepth(); }, 0.5 },
        { "knobUnit2_modknob2_dep", "nan", [&] { return unit (1).getModKnob (1).getDepth(); }, 0.5 },
        { "knobUnit3_modknob2_dep", "inf", [&] { return unit (2).getModKnob (1).getDepth(); }, 0.5 },
        { "knobUnit3_mainknob", "-nan", [&] { return knob (2); }, 0.0 },
        { "knobUnit4_modknob1_src", "abc", [&] { return unit (3).getModKnob (0).getSourceSlider().getValue(); }, 0.0 },
        { "button1", "0.5", [&] { return button (0) ? 1.0 : 0.0; }, 0.0 },
        { "button1", "0.5001", [&] { return button (0) ? 1.0 : 0.0; }, 1.0 },
        { "button2", "nan", [&] { return button (1) ? 1.0 : 0.0; }, 0.0 },
        { "sliderUnit_slider", {}, [&] { return slider.getSlider().getValue(); }, 0.0 },
        { "sliderUnit_modknob2_dep", "1e999", [&] { return slider.getModKnob (1).getDepth(); }, 0.5 },
        { "fxindex", {}, [&] { return panel.getTypeSelector().getSelectedItemIndex(); }, 0.0 },
        { "fxindex", "nan", [&] { return panel.getTypeSelector().getSelectedItemIndex(); }, 0.0 },
        { "fxindex", "23", [&] { return panel.getTypeSelector().getSelectedItemIndex(); }, -1.0 },
        { "fxindex", "-4", [&] { return panel.getTypeSelector().getSelectedItemIndex(); }, -1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attribute) + " = " + c.value.toString());
        // Goes back to type 5 before each row, so applying the preset's type 7 is a change every
        // time.
        selectType (5);
        auto tree = fullPreset (7);
        // Set before the row's own attribute, so the row that tests knobUnit3_mainknob replaces
        // this 0.9 with its own value.
        tree.setProperty ("knobUnit3_mainknob", 0.9, nullptr);
        if (c.value.isVoid())
            tree.removeProperty (c.attribute, nullptr);
        else
            tree.setProperty (c.attribute, c.value, nullptr);

        panel.applyFxUnitPreset (tree);
        qvtest::dispatchPendingMessages();
        EXPECT_EQ (c.read(), c.expected);
    }
}

TEST_F (FxUnitValues, InvalidPresetTreeChangesNothingAndAForeignTypeIsRead)
{
    selectType (12);
    // 0.42 is neither the preset's 0.1 for this knob nor the 0 a missing attribute gives, so
    // either kind of write would be noticed.
    unit (0).getFxKnob().setValue (0.42, juce::sendNotificationSync);
    panel.applyFxUnitPreset ({});
    EXPECT_EQ (knob (0), 0.42);
    EXPECT_EQ (panel.getTypeSelector().getSelectedItemIndex(), 12);

    // The tree's type is not checked; attributes outside the table are ignored.
    auto foreign = fullPreset (12).getChildWithName ({}); // invalid child: still nothing
    panel.applyFxUnitPreset (foreign);
    EXPECT_EQ (knob (0), 0.42);

    juce::ValueTree other ("somethingelse");
    other.setProperty ("knobUnit1_mainknob", 0.8, nullptr);
    // Keeps the current type, so the 0.8 checked below comes from the attribute and no type change
    // is involved.
    other.setProperty ("fxindex", 12, nullptr);
    other.setProperty ("volume", 0.1, nullptr);
    panel.applyFxUnitPreset (other);
    EXPECT_EQ (knob (0), 0.8);
}
