#pragma once

#include "FxKnob.h"
#include "FxModKnob.h"
#include "ui/controls/looks/knobs/QvCLAF_FxKnob4.h"

/** The standard parameter knob: an FxKnob bound to a target parameter T and the two modulation slots
    of T (T_modsrc1/T_moddep1, T_modsrc2/T_moddep2). The slots are kept at zero size: the knob shows
    only its main knob, while sources and depths still follow the state (values, colours, ring colours).
    The panel names the knob (the look draws the name; "----" marks an inactive knob). */
class QvModulatableKnob : public QvTessel_GuiBase
{
public:
    QvModulatableKnob();
    ~QvModulatableKnob() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, juce::String id);
    void setKnobColour (juce::Colour colour);
    /** Slot 0's ring colour goes to the knob's textBoxOutlineColourId, slot 1's to its trackColourId. */
    void setModRingColour (int slot, juce::Colour colour);
    /** Target 0: the knob; 1 and 2: that slot's depth, only while the slot has a source. */
    void setTargetValue (float value, int target);
    void resetToValue (float value);

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;

    /** 0: the knob full width and 13 % taller than wide, slot squares below it; 1: the knob 0.9 x the
        height wide and full height, slot squares stacked to its right. The slots stay hidden (zero size). */
    int layoutMode = 0;

    FxKnob& getFxKnob() noexcept                               { return fxKnob; }
    const FxKnob& getFxKnob() const noexcept                   { return fxKnob; }
    FxModKnob& getModKnob (int i) noexcept                     { return modKnobs[i]; }
    juce::Rectangle<int> getKnobArea() const noexcept          { return knobArea; }
    const juce::Array<juce::Rectangle<int>>& getSlotAreas() const noexcept { return slotAreas; }
    juce::Colour getKnobColour() const noexcept                { return knobColour; }

private:
    SharedRef<QvCLAF_FxKnob4> knobLook;
    SharedRef<QvCLAF_ModKnob2> spareLook;
    juce::Rectangle<int> knobArea;
    juce::Array<juce::Rectangle<int>> slotAreas;
    FxKnob fxKnob;
    FxModKnob modKnobs[2];
    juce::Colour knobColour { 0xff202020 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModulatableKnob)
};
