#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "plugin/palette/GuiPalette.h"

/** Base of every panel and composite control: the framework bases they need (with empty callbacks),
    the shared palette, two layout rectangles, an accent colour, the tempo-sync step names and the
    standard rotary-knob set-up. Message thread only. */
class QvTessel_GuiBase : public juce::Component,
                         public juce::AsyncUpdater,
                         public juce::MultiTimer,
                         public juce::Slider::Listener,
                         public juce::Button::Listener,
                         public juce::ComboBox::Listener,
                         public juce::Value::Listener
{
public:
    QvTessel_GuiBase();
    ~QvTessel_GuiBase() override;

    /** Stores the colour and always calls accentColourChanged(), even when it is unchanged. */
    virtual void setAccentColour (const juce::Colour& colour);
    virtual void spareHook() {}
    virtual void accentColourChanged() {}
    /** Computes the children's rectangles from the own size; resized() overrides call it. */
    virtual void calcLayout() {}
    /** Adds a rotary knob the standard way: visible child, name, tooltip, look, 1.2π..2.8π, 0..1. */
    virtual void setupKnob (juce::Slider& knob, juce::LookAndFeel* look, juce::String name, juce::String tooltip);

    void handleAsyncUpdate() override {}
    void timerCallback (int) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

protected:
    juce::Rectangle<int> localArea;
    juce::Rectangle<float> localAreaF;
    PaletteRef palette;
    juce::Colour accentColour { 0xffffffff };
    juce::StringArray syncNoteNames;
    juce::int32 spareInt = 0;
    juce::StringArray bandPrefixes;
    juce::StringArray unitPrefixes;

public:
    // Read access for tests and owners.
    const juce::Rectangle<int>& getLocalArea() const noexcept { return localArea; }
    juce::Colour getAccentColour() const noexcept             { return accentColour; }
    const juce::StringArray& getSyncNoteNames() const noexcept { return syncNoteNames; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_GuiBase)
};
