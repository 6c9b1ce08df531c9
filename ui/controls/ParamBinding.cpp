/*
 * Creates the JUCE attachments that tie a slider or button to a parameter, once the state is known
 * to have the ID. The caller owns the result, and an empty pointer means nothing was bound.
 */
#include "ParamBinding.h"

namespace ParamBinding
{
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
        attachSlider (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::Slider& slider)
    {
        if (state.getParameter (id) == nullptr)
        {
            // No attachment will set a range here, so the slider gets one directly.
            slider.setRange (0.0, 1.0, 0.0);
            return {};
        }
        return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, slider);
    }

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
        attachButton (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::Button& button)
    {
        if (state.getParameter (id) == nullptr)
            return {};
        return std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, button);
    }
}
