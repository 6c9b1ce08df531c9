#pragma once

#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/looks/labels/QvCLAF_PanelLabel.h"
#include "ui/controls/looks/buttons/QvCLAF_PowerButton2.h"
#include "ui/controls/looks/buttons/QvCLAF_ScButton.h"

/** The "DUCKER" column: sensitivity, attack and release knobs in a zig-zag, a power button that
    enables them and a side-chain switch. Message thread only. */
class QvDucker_Panel : public QvTessel_GuiBase
{
public:
    QvDucker_Panel();
    ~QvDucker_Panel() override;

    /** Binds the three knobs (with their slots), power and side chain; then follows the power state. */
    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    /** Every knob's enabled state := the power button's toggle state. */
    void updateKnobEnablement();

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    QvModulatableKnob& getKnob (int i) noexcept                  { return knobs[i]; }
    juce::TextButton& getPowerButton() noexcept                   { return powerButton; }
    juce::TextButton& getSideChainButton() noexcept               { return sideChainButton; }
    juce::Label& getTitle() noexcept                              { return title; }
    const juce::RectangleList<int>& getKnobAreas() const noexcept { return knobAreas; }
    juce::Rectangle<int> getTitleArea() const noexcept            { return titleArea; }
    juce::Rectangle<int> getPowerArea() const noexcept            { return powerArea; }
    juce::Rectangle<int> getSideChainArea() const noexcept        { return sideChainArea; }

private:
    SharedRef<QvCLAF_PanelLabel> titleLook;
    SharedRef<QvCLAF_PowerButton2> powerLook;
    SharedRef<QvCLAF_ScButton> sideChainLook;
    juce::RectangleList<int> knobAreas;
    juce::Rectangle<int> titleArea, powerArea, sideChainArea;
    juce::Path edgePath;
    juce::Label title;
    QvModulatableKnob knobs[3];
    juce::TextButton powerButton, sideChainButton;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvDucker_Panel)
};
