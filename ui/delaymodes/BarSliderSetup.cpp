/*
 * Sets up, binds and tears down the bar slider that several mode panels share, with its caption
 * and two modulation slots. A panel calls setup() first, which parents and colours the controls,
 * then attach(), which ties them to parameters derived from one ID. The looks are borrowed from
 * the panel's look set and must outlive the band, whose destructor lets go of them.
 */
#include "BarSliderSetup.h"
#include "ui/controls/ParamBinding.h"

namespace ModePanelParts
{
    void setupBarSlider (juce::Component& parent, juce::Slider& slider, QvCLAF_HoriSlider& look, const GuiPalette& palette)
    {
        parent.addAndMakeVisible (slider);
        slider.setLookAndFeel (&look);
        slider.setRange (0.0, 1.0, 0.01);
        // A fresh slider already reads 0, so this notifies nobody; on a slider holding another
        // value the listeners hear of the change later, from the message loop.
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

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
        attachBarSlider (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::Slider& slider)
    {
        auto attachment = attachSlider (state, id, slider);
        // With no parameter behind the slider, the helper's 0..1 replaces the slider's own range: restore
        // its step of 0.01.
        if (attachment == nullptr)
            slider.setRange (0.0, 1.0, 0.01);
        return attachment;
    }

    void setupBarSliderLabel (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                              const GuiPalette& palette, const juce::String& text)
    {
        parent.addAndMakeVisible (label);
        label.setText (text, juce::dontSendNotification);
        label.setLookAndFeel (&look);
        label.setEditable (false, false, false);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, palette[3].darker (0.8f));
        label.setColour (juce::Label::backgroundColourId, palette[3]);
    }
}

BarSliderBand::~BarSliderBand()
{
    // The attachment listens to the slider, so it goes while the slider is whole. The slider and
    // label only point at their looks, and clearing those pointers keeps them from outliving the
    // look objects.
    attachment.reset();
    slider.setLookAndFeel (nullptr);
    label.setLookAndFeel (nullptr);
}

void BarSliderBand::setup (juce::Component& parent, const BarModePanelLooks& looks, const GuiPalette& palette,
                           const juce::String& caption, const juce::String& sliderName, juce::Colour slotOutline)
{
    ModePanelParts::setupBarSlider (parent, slider, looks.horiSliderLook.get(), palette);
    slider.setName (sliderName);
    ModePanelParts::setupBarSliderLabel (parent, label, looks.panelLabelLook.get(), palette, caption);
    for (auto& slot : slots)
    {
        parent.addAndMakeVisible (slot);
        slot.setBackgroundColour (palette[3]);
        slot.setDepthOutlineColour (slotOutline);
    }
}

void BarSliderBand::attach (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Assignment alone would build the new attachment while the old one still listened, and the
    // new parameter's initial value could then be written into the old parameter.
    attachment.reset();
    attachment = ModePanelParts::attachBarSlider (state, id, slider);
    for (int i = 0; i < 2; ++i)
    {
        // Slot numbers in the IDs start at 1: for the ID "x", slots[0] gets "x_modsrc1" and
        // "x_moddep1", slots[1] gets "x_modsrc2" and "x_moddep2".
        const juce::String n (i + 1);
        slots[i].attachSourceAndDepth (state, id + "_modsrc" + n, id + "_moddep" + n);
    }
}
