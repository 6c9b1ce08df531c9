/*
 * Covers two controls that show their modulation slots: a number box with a column of slots at its
 * right, and a level slider with slots in its bottom corners. Layout is checked as exact pixel
 * rectangles for a usual and an extreme size. The other tests attach each control to "amp_vol" of
 * a real processor and check that colours, menu answers, drops and value setters reach the right
 * child or parameter. Parameter names end in 1 or 2, while getModKnob counts from 0.
 */
#include "../ControlTestSupport.h"
#include "ui/controls/knobs/QvModulatableNumbBox.h"
#include "ui/controls/knobs/MixLevSlider2.h"
#include "ui/controls/looks/QvCLAF_Base.h"

using namespace qvtest;
using R = juce::Rectangle<int>;

TEST (QvModulatableNumbBox, LayoutPlacesTheSlotColumnAtTheRight)
{
    QvModulatableNumbBox box ("Diffuse");
    struct Case { int w, h; R boxArea, slot1, slot2; };
    const Case cases[] = {
        // Slots taller than the box overlap its top and bottom.
        { 100, 40, { 3, 2, 64, 36 }, { 71, -8, 28, 28 }, { 71, 20, 28, 28 } },
        // The column takes the whole width: the box has none left.
        { 60, 200, { 0, 14, 0, 172 }, { 3, 45, 54, 54 }, { 3, 100, 54, 54 } },
    };
    for (const auto& c : cases)
    {
        // At 100 x 40 the slots run from y = -8 to 20 + 28 = 48, so they stick out 8 pixels at
        // both ends. At 60 x 200 they span x = 3 to 57 and leave the box a width of 0, which must
        // not turn negative.
        box.setSize (c.w, c.h);
        EXPECT_EQ (box.getBoxArea(), c.boxArea);
        EXPECT_EQ (box.getBox().getBounds(), c.boxArea);
        EXPECT_EQ (box.getModKnob (0).getBounds(), c.slot1);
        EXPECT_EQ (box.getModKnob (1).getBounds(), c.slot2);
    }
}

TEST (QvModulatableNumbBoxWindow, SetupColoursAndBinding)
{
    SharedRef<QvCLAF_Base> rootLook;
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    QvtesselAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    QvModulatableNumbBox box ("Grain Len");
    box.setSize (100, 40);

    auto& slider = box.getBox();
    EXPECT_EQ (slider.getName(), "Grain Len");
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.findColour (juce::Slider::textBoxOutlineColourId), palette[9]);
    // The slots have a background of their own until setBoxColour, which then colours the box and
    // both slots alike.
    EXPECT_EQ (box.getModKnob (1).getBackgroundColour(), palette[8]);

    box.setBoxColour (juce::Colour (0xff445566));
    EXPECT_EQ (slider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff445566));
    EXPECT_EQ (box.getModKnob (0).getBackgroundColour(), juce::Colour (0xff445566));
    EXPECT_EQ (box.getModKnob (1).getBackgroundColour(), juce::Colour (0xff445566));
    box.setSlotOutlineColour (palette[24]);
    EXPECT_EQ (box.getModKnob (1).getDepthSlider().findColour (juce::Slider::rotarySliderOutlineColourId), palette[24]);
    box.setBoxOutlineColour (juce::Colours::red);
    EXPECT_EQ (slider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::red);

    box.attachToParameter (state, "amp_vol");
    setParam (state, "amp_vol", 0.3f);
    EXPECT_FLOAT_EQ ((float) slider.getValue(), 0.3f);

    // A right click on the box opens the framework's slider menu.
    const juce::Point<float> inside (10.0f, 10.0f);
    // The press goes straight to the slider's handler, so the box needs no window of its own for
    // this.
    slider.mouseDown (qvtest::mouseAt (slider, inside, juce::ModifierKeys::rightButtonModifier, inside));
    EXPECT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));

    // The visible slots work: a menu answer and a drop on the second slot.
    box.getModKnob (0).createSourceMenuCallback() (3);
    // Menu answer 3 is "Mod Unit 2", and the source is the item ID less one: 3 - 1 = 2.
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_modsrc1"), 2.0f);
    // The macros follow the four units, so "macro1" is source 4 + 1 = 5.
    box.getModKnob (1).itemDropped ({ "macro1", nullptr, {} });
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_modsrc2"), 5.0f);
    // Without an enclosing modulatable knob the ring colour goes nowhere.
    EXPECT_EQ (box.getModKnob (1).slotIndex, 0);
}

TEST (MixLevSlider2, LayoutPutsTheSlotsInTheBottomCorners)
{
    MixLevSlider2 mix;
    mix.setSize (40, 200);
    // Both squares end at the bottom edge, 181 + 19 = 200, with a gap of 2 pixels between them: 19
    // to 21.
    EXPECT_EQ (mix.getSlotAreas()[0], R (0, 181, 19, 19));
    EXPECT_EQ (mix.getSlotAreas()[1], R (21, 181, 19, 19));
    EXPECT_EQ (mix.getLabelArea(), R (0, 0, 40, 26));
    // Starts one pixel below the label and ends at 27 + 125 = 152, which leaves 29 pixels free
    // above the slots.
    EXPECT_EQ (mix.getSliderArea(), R (0, 27, 40, 125));
    EXPECT_EQ (mix.getSlider().getBounds(), R (0, 27, 40, 125));
    EXPECT_EQ (mix.getModKnob (1).getBounds(), R (21, 181, 19, 19));
    EXPECT_EQ (mix.getCaption().getBounds(), R (0, 0, 40, 26));

    // In a low, wide control the slots shrink to 8 pixels and stay in the corners: 100 - 8 = 92
    // and 40 - 8 = 32.
    mix.setSize (100, 40);
    EXPECT_EQ (mix.getSlotAreas()[0], R (0, 32, 8, 8));
    EXPECT_EQ (mix.getSlotAreas()[1], R (92, 32, 8, 8));
}

TEST (MixLevSlider2, UnitStateTargetsAndColours)
{
    SharedRef<QvCLAF_Base> rootLook;
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    QvtesselAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    MixLevSlider2 mix ("Level");
    mix.setSize (40, 200);
    mix.attachToParameter (state, "amp_vol");
    EXPECT_EQ (mix.getCaption().getText(), "Level");

    mix.setSliderColour (juce::Colours::orange);
    EXPECT_EQ (mix.getSlider().findColour (juce::Slider::trackColourId), juce::Colours::orange);
    EXPECT_EQ (mix.getSlider().findColour (juce::Slider::thumbColourId), juce::Colours::orange);

    // Arguments: slot 2 source and depth, slot 1 source and depth, value.
    mix.setUnitState (2.0, -0.5, 5.0, 0.25, 0.7);
    // The argument order is easy to get wrong: the first pair, 2.0 and -0.5, belongs to slot 2,
    // and the second pair, 5.0 and 0.25, to slot 1.
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_modsrc1"), 5.0f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_moddep1"), 0.25f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_modsrc2"), 2.0f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_moddep2"), -0.5f);
    // Slot 1 has source 5, the first macro, hence the shared macro colour.
    EXPECT_EQ (mix.getModKnob (0).getDepthSlider().findColour (juce::Slider::trackColourId), palette[44]);
    EXPECT_EQ (mix.getModKnob (1).getDepthSlider().getTextValueSuffix(), "2");
    EXPECT_TRUE (pumpUntil ([&] { return paramValue (state, "amp_vol") == 0.7f; }));   // the value arrives asynchronously

    // No source test: a slot without a source still takes the depth.
    mix.getModKnob (1).clearSlot();
    // Target 0 is the value and 2 is the second slot. QvModulatableKnob differs here: its
    // setTargetValue leaves a slot without a source unchanged.
    mix.setTargetValue (0.4f, 2);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_moddep2"), 0.4f);
    mix.setTargetValue (0.0f, 2);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_moddep2"), 0.0f);
    mix.setTargetValue (0.9f, 0);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol"), 0.9f);
    // Target 3 names nothing and is ignored, so the value stays at 0.9.
    mix.setTargetValue (0.3f, 3);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol"), 0.9f);

    // Slot 1 still holds source 5 and depth 0.25 from setUnitState, so the zeros below show that
    // the reset clears slots as well as setting the value.
    mix.resetToValue (0.1f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol"), 0.1f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_modsrc1"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_vol_moddep1"), 0.0f);
}
