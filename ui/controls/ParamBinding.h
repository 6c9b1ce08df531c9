#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

/** Binding a control to a parameter ID that may name no parameter (panels share ID tables with
    editions that have more parameters). An unknown ID leaves the control unbound instead of asserting:
    a slider gets the range 0..1 without a step, a button is left as it is. Message thread. */
namespace ParamBinding
{
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
        attachSlider (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::Slider& slider);

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
        attachButton (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::Button& button);
}

using ParamBinding::attachSlider;
using ParamBinding::attachButton;
