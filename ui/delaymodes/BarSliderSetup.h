#pragma once

#include "ModePanelParts.h"
#include "ui/controls/knobs/FxModKnob.h"
#include "ui/controls/looks/knobs/QvCLAF_ModKnobs.h"
#include "ui/controls/looks/sliders/QvCLAF_LinearSliders.h"

/** The looks of the mode panels with a bar slider (GRAIN, GROOVE, PM, DUAL): the shared six, the bar
    slider's and the mode-knob look, which is held but given to no child. */
struct BarModePanelLooks : ModePanelLooks
{
    SharedRef<QvCLAF_HoriSlider> horiSliderLook;
    SharedRef<QvCLAF_ModKnob> modKnobLook;
};

namespace ModePanelParts
{
    /** A horizontal bar slider (the GROOVE and PM accent, the DUAL balance): visible child of parent, drawn
        by the bar-slider look, 0..1 in steps of 0.01 starting at 0, no text box. */
    void setupBarSlider (juce::Component& parent, juce::Slider& slider, QvCLAF_HoriSlider& look, const GuiPalette& palette);

    /** Binds a bar slider set up by setupBarSlider. An ID that names no parameter leaves it unbound on
        0..1, in its own steps of 0.01. */
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
        attachBarSlider (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::Slider& slider);

    /** The caption beside a bar slider ("Accent"): centred, on the panel's fill, and transparent to the mouse. */
    void setupBarSliderLabel (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                              const GuiPalette& palette, const juce::String& text);
}

/** A bar slider with its caption on the left and its two modulation slots (the GROOVE and PM accent, the
    DUAL balance). The attachment goes first and the looks are given back when the band goes. */
struct BarSliderBand
{
    ~BarSliderBand();

    /** Slider (named sliderName), caption and slots become visible children of parent, in that order. */
    void setup (juce::Component& parent, const BarModePanelLooks& looks, const GuiPalette& palette,
                const juce::String& caption, const juce::String& sliderName, juce::Colour slotOutline);

    /** Binds the slider to id and the slots to its "_modsrc<n>" / "_moddep<n>" parameters. */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    juce::Slider slider;
    juce::Label label;
    FxModKnob slots[2];
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};
