#include "BarSliderSetup.h"

namespace ModePanelParts
{
    void setupBarSlider (juce::Component& parent, juce::Slider& slider, QvCLAF_HoriSlider& look, const GuiPalette& palette)
    {
        parent.addAndMakeVisible (slider);
        slider.setLookAndFeel (&look);
        slider.setRange (0.0, 1.0, 0.01);
        slider.setValue (0.0, juce::sendNotificationAsync);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        slider.setRotaryParameters (3.2986722f, 9.2676983f, false);
        slider.setColour (juce::Slider::backgroundColourId, palette[3]);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, palette[9].brighter (0.15f));
        slider.setColour (juce::Slider::trackColourId, palette[0]);
        slider.setColour (juce::Slider::thumbColourId, palette[0]);
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
    }
}
