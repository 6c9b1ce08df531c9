#pragma once

#include "FxModKnob.h"
#include "ui/controls/looks/sliders/QvCLAF_LinearSliders.h"

/** An effect unit's level or mix slider: a vertical slider with a caption above it and the two
    modulation slots of its parameter in the bottom corners.
    Construction (this control's own choice): the slider is a LinearVertical slider without a text box,
    range 0..1, named after the caption and drawn by QvCLAF_VerSlider; the caption is a centred label
    drawn by the root look; the second held look is QvCLAF_ModKnob2, as in the other modulatable
    controls. */
class MixLevSlider2 : public QvTessel_GuiBase
{
public:
    explicit MixLevSlider2 (juce::String captionText = "Mix");
    ~MixLevSlider2() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, juce::String id);
    void setSliderColour (const juce::Colour& colour);
    /** Applies an effect-unit preset: value (async), then slot 1's depth and source, then slot 2's. */
    void setUnitState (double slot2Source, double slot2Depth, double slot1Source, double slot1Depth, double value);
    /** Target 0: the slider; 1 and 2: that slot's depth, whatever its source. */
    void setTargetValue (float value, int target);
    void resetToValue (float value);

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;

    juce::Slider& getSlider() noexcept                         { return slider; }
    FxModKnob& getModKnob (int i) noexcept                     { return modKnobs[i]; }
    juce::Label& getCaption() noexcept                         { return caption; }
    juce::Rectangle<int> getSliderArea() const noexcept        { return sliderArea; }
    juce::Rectangle<int> getLabelArea() const noexcept         { return labelArea; }
    const juce::Array<juce::Rectangle<int>>& getSlotAreas() const noexcept { return slotAreas; }

private:
    SharedRef<QvCLAF_VerSlider> sliderLook;
    SharedRef<QvCLAF_ModKnob2> spareLook;
    juce::Rectangle<int> sliderArea;
    juce::Array<juce::Rectangle<int>> slotAreas;
    juce::Rectangle<int> labelArea;
    juce::Slider slider;
    FxModKnob modKnobs[2];
    juce::Label caption;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixLevSlider2)
};
