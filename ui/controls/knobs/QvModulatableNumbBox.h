#pragma once

#include "FxModKnob.h"
#include "ui/controls/looks/sliders/QvCLAF_NumbBoxSlider.h"

/** The compact modulatable control: a number box bound to a target parameter T with the two
    modulation slots of T stacked in a column at its right (visible and usable). A right click on the
    box opens the framework's slider menu. */
class QvModulatableNumbBox : public QvTessel_GuiBase
{
public:
    explicit QvModulatableNumbBox (juce::String name);
    ~QvModulatableNumbBox() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, juce::String id);
    void setBoxColour (juce::Colour colour);
    void setSlotOutlineColour (juce::Colour colour);
    void setBoxOutlineColour (juce::Colour colour);

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;

    juce::Slider& getBox() noexcept                            { return box; }
    FxModKnob& getModKnob (int i) noexcept                     { return modKnobs[i]; }
    juce::Rectangle<int> getBoxArea() const noexcept           { return boxArea; }
    const juce::Array<juce::Rectangle<int>>& getSlotAreas() const noexcept { return slotAreas; }
    juce::Colour getBoxColour() const noexcept                 { return boxColour; }

private:
    SharedRef<QvCLAF_NumbBoxSlider> boxLook;
    SharedRef<QvCLAF_ModKnob2> spareLook;
    juce::Rectangle<int> boxArea;
    juce::Array<juce::Rectangle<int>> slotAreas;
    juce::Slider box;
    FxModKnob modKnobs[2];
    bool slotsBeside = false;   // the other arrangement is not used
    juce::String name;
    juce::Colour boxColour { 0xff202020 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModulatableNumbBox)
};
