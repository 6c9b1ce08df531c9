/*
 * Joins a main knob and two modulation slots under one parameter id. The slots receive no bounds
 * here, yet they stay bound to their parameters: their depths reach the main knob through
 * followModDepth(), and their source colours arrive through setModRingColour(). calcLayout() works
 * out areas for knob and slots alike, but resized() applies only the knob's; the slot squares can
 * be read through getSlotAreas().
 */
#include "QvModulatableKnob.h"
#include "ui/controls/ParamBinding.h"

QvModulatableKnob::QvModulatableKnob()
{
    setupKnob (fxKnob, &knobLook.get(), "----", "FX Knob  :  ");
    fxKnob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffd5d5c3));
    fxKnob.setColour (juce::Slider::backgroundColourId, (*palette)[19]);
    fxKnob.setColour (juce::Slider::rotarySliderOutlineColourId, (*palette)[19].brighter (0.16f));
    fxKnob.setColour (juce::Slider::textBoxTextColourId, (*palette)[1]);
    // Alpha 00 keeps both ring colours transparent until setModRingColour() replaces them.
    fxKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x0000a1e9));
    fxKnob.setColour (juce::Slider::trackColourId, juce::Colour (0x00e4007f));

    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (modKnobs[i]);
        // Slots count from 0 here and in setModRingColour(), whereas the parameter ids and
        // setTargetValue() count them from 1.
        modKnobs[i].slotIndex = i;
        fxKnob.followModDepth (i, modKnobs[i].getDepthSlider().getValueObject());
    }
    setOpaque (true);
}

QvModulatableKnob::~QvModulatableKnob()
{
    // The attachment goes before the slider it is tied to, and the look is detached while knobLook
    // still holds it.
    attachment.reset();
    fxKnob.setLookAndFeel (nullptr);
}

void QvModulatableKnob::attachToParameter (juce::AudioProcessorValueTreeState& state, juce::String id)
{
    attachment.reset();
    attachment = attachSlider (state, id, fxKnob);
    modKnobs[0].attachSourceAndDepth (state, id + "_modsrc1", id + "_moddep1");
    modKnobs[1].attachSourceAndDepth (state, id + "_modsrc2", id + "_moddep2");
}

void QvModulatableKnob::setKnobColour (juce::Colour colour)
{
    knobColour = colour;
    fxKnob.setColour (juce::Slider::backgroundColourId, colour);
    for (auto& slot : modKnobs)
        slot.setBackgroundColour (colour);
    repaint();
}

void QvModulatableKnob::setModRingColour (int slot, juce::Colour colour)
{
    if (slot == 0)
        fxKnob.setColour (juce::Slider::textBoxOutlineColourId, colour);
    else if (slot == 1)
        fxKnob.setColour (juce::Slider::trackColourId, colour);
}

void QvModulatableKnob::setTargetValue (float value, int target)
{
    // A target of 2 writes the depth of modKnobs[1], but only if that slot has a source; other
    // numbers do nothing.
    if (target == 0)
        fxKnob.setValue (value, juce::sendNotificationSync);
    else if ((target == 1 || target == 2) && modKnobs[target - 1].hasSource())
        modKnobs[target - 1].setDepth (value);
}

void QvModulatableKnob::resetToValue (float value)
{
    fxKnob.setValue (value, juce::sendNotificationSync);
    for (auto& slot : modKnobs)
        slot.clearSlot();
}

void QvModulatableKnob::enablementChanged()
{
    for (auto& slot : modKnobs)
        slot.setEnabled (isEnabled());
}

void QvModulatableKnob::paint (juce::Graphics& g)
{
    g.fillAll (knobColour);
}

void QvModulatableKnob::calcLayout()
{
    const int W = getWidth(), H = getHeight();
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();
    const int knobH = (int) (W * 1.13);
    const int knobW = (int) (H * 0.9);
    // Mode 0: the knob 13 % taller than wide whatever the height; mode 1: 0.9 x the height wide, full height.
    knobArea = layoutMode == 0 ? juce::Rectangle<int> { 0, 0, W, knobH } : juce::Rectangle<int> { 0, 0, knobW, H };
    slotAreas.clearQuick();

    if (layoutMode == 0)
    {
        // Two squares side by side in the space below the knob.
        const int h99 = (int) (H * 0.99);
        // With W 80 and H 150 the knob ends at 90 and 58 pixels remain below. Taking a tenth off
        // each side gives s 48, which the loop cuts to 38 to fit the width. The squares land at x
        // 1 and 41, both at y 100.
        const int knobBottom = juce::jmin (knobH, h99);
        const int below = juce::jmax (0, h99 - knobH);
        int s = juce::jmax (0, below + 2 * (int) (below * -0.1));
        while (s > 0 && 2 * s >= W - 2)
            --s;
        const int y = knobBottom + below / 2 - s / 2;
        const int m = (int) ((W - 2 * s - (int) ((W - 2 * s) * 0.333333)) * 0.5);
        slotAreas.add (juce::Rectangle<int> { m, y, s, s }, juce::Rectangle<int> { W - s - m, y, s, s });
    }
    else
    {
        // Two squares stacked to the right of a knob 0.9 x the height wide.
        const int w99 = (int) (W * 0.99);
        const int m = juce::jmax (1, (int) (H * 0.05));
        const int n = (int) (H * -0.07);
        // With W 105 and H 62 the knob is 55 wide and m is 3, so s starts at 42 and shrinks to 25
        // to let two squares fit the height. With margin 4, both squares start at x 62, at y 4 and
        // 33.
        int s = juce::jmax (0, w99 - knobW - 2 * m);
        while (s > 0 && 2 * s >= juce::jmax (0, H + 2 * n) - 2)
            --s;
        const int margin = (int) ((H - 2 * s - (int) ((H - 2 * s) * 0.333333)) * 0.5);
        const int left = juce::jmin (knobW, w99) + m + margin;
        slotAreas.add (juce::Rectangle<int> { left, (int) (H * 0.07), s, s }, juce::Rectangle<int> { left, H - s - margin, s, s });
    }
}

void QvModulatableKnob::resized()
{
    // layoutMode is a plain field, so a changed mode moves the knob only when this runs again.
    calcLayout();
    fxKnob.setBounds (knobArea);
}
