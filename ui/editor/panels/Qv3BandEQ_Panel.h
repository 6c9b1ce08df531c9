#pragma once

#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/looks/labels/QvCLAF_PanelLabel.h"
#include "ui/controls/looks/labels/QvCLAF_EqLabel.h"
#include "ui/controls/looks/buttons/QvCLAF_PowerButton2.h"

/** The "EQ" section: per band (low, mid, high) a filter label, a gain knob above a frequency knob on a
    rounded column, and a power button that enables the six knobs. Buffered to an image. Message thread. */
class Qv3BandEQ_Panel : public QvTessel_GuiBase
{
public:
    static constexpr int numBands = 3;

    Qv3BandEQ_Panel();
    ~Qv3BandEQ_Panel() override;

    /** Per band gain then frequency (with their slots), then "eq_onoff"; then follows the power state. */
    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    /** Every knob's enabled state := the power button's toggle state. */
    void updateKnobEnablement();

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    QvModulatableKnob& getGainKnob (int band) noexcept       { return gainKnobs[band]; }
    QvModulatableKnob& getFreqKnob (int band) noexcept       { return freqKnobs[band]; }
    juce::Label& getBandLabel (int band) noexcept            { return bandLabels[band]; }
    juce::TextButton& getPowerButton() noexcept               { return powerButton; }
    juce::Label& getTitle() noexcept                          { return title; }
    juce::Rectangle<int> getTitleArea() const noexcept        { return titleArea; }
    juce::Rectangle<int> getPowerArea() const noexcept        { return powerArea; }
    juce::Rectangle<int> getLabelRow() const noexcept         { return labelRow; }
    juce::Rectangle<float> getBandLabelArea (int band) const noexcept { return bandLabelAreas[band]; }
    juce::Rectangle<int> getGainArea (int band) const noexcept { return gainAreas[band]; }
    juce::Rectangle<int> getFreqArea (int band) const noexcept { return freqAreas[band]; }
    const juce::RectangleList<int>& getBackgrounds() const noexcept { return backgrounds; }

    /** A float label area placed as whole pixels: each of x, y, width and height rounded to the nearest
        integer, halves to the even one. */
    static juce::Rectangle<int> roundedToEven (juce::Rectangle<float> area) noexcept;

private:
    SharedRef<QvCLAF_PowerButton2> powerLook;
    SharedRef<QvCLAF_PanelLabel> titleLook;
    SharedRef<QvCLAF_EqLabel> bandLook;
    juce::Label title;
    QvModulatableKnob freqKnobs[numBands];
    QvModulatableKnob gainKnobs[numBands];
    juce::Label bandLabels[numBands];
    juce::TextButton powerButton;
    juce::Rectangle<int> titleArea, labelRow;
    juce::Rectangle<float> bandLabelAreas[numBands];
    juce::Rectangle<int> freqAreas[numBands], gainAreas[numBands], powerArea;
    juce::RectangleList<int> backgrounds;
    const juce::StringArray bandNames { "low", "mid", "high" };
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Qv3BandEQ_Panel)
};
