/*
 * Sets up what derived controls share: the name tables, the accent colour and the standard form of
 * a rotary knob. A new accent colour is stored first and then announced through a virtual hook, so
 * an override already reads the new value.
 */
#include "QvTessel_GuiBase.h"

QvTessel_GuiBase::QvTessel_GuiBase()
    : syncNoteNames ({ "16/1", "8/1", "4/1", "2/1D", "4/1T", "2/1", "1/1D", "2/1T", "1/1", "1/2D", "1/1T", "1/2", "1/4D",
                       "1/2T", "1/4", "1/8D", "1/4T", "1/8", "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D",
                       "1/32T", "1/64" }),
      bandPrefixes ({ "low_", "mid_", "high_" }),
      unitPrefixes ({ "unit1_", "unit2_", "unit3_", "unit4_", "unit5_", "unit6_", "unit7_", "unit8_" })
{
}

QvTessel_GuiBase::~QvTessel_GuiBase()
{
    // The multi-timer's own destructor stops every timer; a pending update must not fire either.
    cancelPendingUpdate();
}

void QvTessel_GuiBase::setAccentColour (const juce::Colour& colour)
{
    accentColour = colour;
    accentColourChanged();
}

void QvTessel_GuiBase::setupKnob (juce::Slider& knob, juce::LookAndFeel* look, juce::String name, juce::String tooltip)
{
    addAndMakeVisible (knob);
    knob.setName (name);
    knob.setTooltip (tooltip);
    // The knob does not own the look, which must be taken off again before it is destroyed.
    knob.setLookAndFeel (look);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Clockwise from the top, this runs from 216° to 504°, a sweep of 288° that stops at its ends.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
}
