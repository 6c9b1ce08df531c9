#pragma once

#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/looks/labels/QvCLAF_PanelLabel.h"

/** The "AMP" column: the amp stage's volume knob above its pan knob. Message thread only. */
class QvTessel_AmpPanPanel : public QvTessel_GuiBase
{
public:
    QvTessel_AmpPanPanel();
    ~QvTessel_AmpPanPanel() override;

    /** Volume ← "amp_vol", pan ← "amp_pan", each with its two modulation slots. */
    void attachToParameters (juce::AudioProcessorValueTreeState& state);

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    QvModulatableKnob& getVolumeKnob() noexcept                  { return knobs[0]; }
    QvModulatableKnob& getPanKnob() noexcept                     { return knobs[1]; }
    juce::Label& getTitle() noexcept                             { return title; }
    const juce::RectangleList<int>& getKnobAreas() const noexcept { return knobAreas; }
    juce::Rectangle<int> getTitleArea() const noexcept           { return titleArea; }

private:
    SharedRef<QvCLAF_PanelLabel> titleLook;
    juce::RectangleList<int> knobAreas;
    juce::Rectangle<int> titleArea;
    juce::Path edgePath;
    juce::Label title;
    QvModulatableKnob knobs[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_AmpPanPanel)
};
