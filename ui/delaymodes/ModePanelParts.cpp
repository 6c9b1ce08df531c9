/*
 * Gives a panel's child controls their looks, colours and behaviour, and carries a click on the
 * clear button to the processor. The set-ups make their control a visible child of the parent,
 * except the polarity one, which restyles a toggle that is already there. Colours are copied out
 * of the palette at that moment, so a changed palette shows only once they are set again. The
 * clear click climbs from the button to the editor and leaves a flag for the audio side to pick
 * up.
 */
#include "ModePanelParts.h"
#include "plugin/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

namespace ModePanelParts
{
    void setupKnob (juce::Component& parent, QvModulatableKnob& knob, const GuiPalette& palette,
                    const juce::String& name, juce::Colour knobColour, juce::Colour modColour)
    {
        parent.addAndMakeVisible (knob);
        auto& slider = knob.getFxKnob();
        slider.setColour (juce::Slider::textBoxTextColourId, palette[1]);
        knob.setKnobColour (knobColour);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, palette[20]);
        for (int s = 0; s < 2; ++s)
            knob.getModKnob (s).setDepthOutlineColour (modColour);
        slider.setName (name);
        knob.layoutMode = 0;
    }

    void setupToggle (juce::Component& parent, juce::TextButton& toggle, juce::LookAndFeel& look,
                      const GuiPalette& palette, const juce::String& text)
    {
        parent.addAndMakeVisible (toggle);
        toggle.setLookAndFeel (&look);
        toggle.setButtonText (text);
        toggle.setClickingTogglesState (true);
        toggle.setOpaque (true);
        toggle.setColour (juce::TextButton::buttonOnColourId, palette[0]);
        toggle.setColour (juce::TextButton::buttonColourId, palette[3]);
        // darker (x) divides the red, green and blue channels by 1 + x: a channel of 200 becomes
        // 90 here, 133 at 0.5 and 182 at 0.095.
        toggle.setColour (juce::TextButton::textColourOffId, palette[3].darker (1.2f));
        toggle.setColour (juce::TextButton::textColourOnId, palette[1].darker (0.1f));
    }

    // Parent, text, click toggling and opacity stay as setupToggle left them, while the look and
    // the four colours are replaced. In the opposite order setupToggle would overwrite the
    // polarity look.
    void setupInvToggle (juce::TextButton& toggle, juce::LookAndFeel& look, const GuiPalette& palette)
    {
        toggle.setLookAndFeel (&look);
        toggle.setColour (juce::TextButton::buttonOnColourId, palette[0]);
        toggle.setColour (juce::TextButton::buttonColourId, palette[3].darker (0.095f));
        toggle.setColour (juce::TextButton::textColourOffId, palette[3].darker (0.5f));
        toggle.setColour (juce::TextButton::textColourOnId, palette[0].darker (0.1f));
    }

    namespace
    {
        void setupLabel (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                         const juce::String& text, juce::Colour background, juce::Colour textColour)
        {
            parent.addAndMakeVisible (label);
            // Set without notification, so that label listeners don't take the initial text for an
            // edit.
            label.setText (text, juce::dontSendNotification);
            label.setLookAndFeel (&look);
            label.setEditable (false, false, false);
            label.setJustificationType (juce::Justification::centred);
            // JUCE doesn't paint the parent behind an opaque component, so the label needs a
            // background colour of its own to cover its area.
            label.setOpaque (true);
            label.setColour (juce::Label::backgroundColourId, background);
            label.setColour (juce::Label::textColourId, textColour);
        }
    }

    void setupIconLabel (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                         const GuiPalette& palette, const juce::String& text)
    {
        setupLabel (parent, label, look, text, palette[3], palette[3].darker (0.5f));
    }

    void setupSectionLabel (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                            const GuiPalette& palette, const juce::String& text)
    {
        setupLabel (parent, label, look, text, palette[3], palette[13]);
    }

    void setupClearButton (juce::Component& parent, juce::TextButton& button, juce::LookAndFeel& look,
                           const GuiPalette& palette)
    {
        parent.addAndMakeVisible (button);
        button.setLookAndFeel (&look);
        button.setColour (juce::TextButton::buttonOnColourId, palette[0]);
        button.setColour (juce::TextButton::buttonColourId, palette[3]);
        button.setColour (juce::TextButton::textColourOffId, palette[3].darker (0.5f));
        button.setColour (juce::TextButton::textColourOnId, palette[3]);
        button.setOpaque (true);
        // The handler is stored in the very button it refers to, so the reference stays valid as
        // long as the handler exists.
        button.onClick = [&button] { requestDelayBufferClear (button); };
    }

    bool requestDelayBufferClear (juce::Component& panel)
    {
        // Searched for at each click instead of being stored, so a button can be set up before its
        // panel has been put into an editor.
        auto* editor = panel.findParentComponentOfClass<QvtesselAudioProcessorEditor>();
        if (editor == nullptr)
            return false;
        // Several requests before the next block give one clear; the engine resets the flag.
        editor->getPluginProcessor().getDelayParams().bufferClearRequest.exchange (true);
        // Also true when an earlier request was still pending, because the old value that exchange
        // returns is dropped.
        return true;
    }
}
