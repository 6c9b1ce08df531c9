#pragma once

#include "BarSliderSetup.h"
#include "GrainDelayTimeDispPanel.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/knobs/QvModulatableNumbBox.h"

/** The controls of delay mode GRAIN: time, offset, pitch tune and fine, feedback, cross feedback and the
    two filters as modulatable knobs; grain length, pitch randomness and diffusion as number boxes; the
    Sync, PingPong and Inv toggles (the right Sync and Unlink toggles are built but neither bound nor
    placed); the captions, the clear button and the TIME / PITCH / GRAIN LEN display.
    Controls whose IDs name a SIMPLE parameter share it; the others ("grain_...") stay unbound on 0..1.
    Message thread only. */
class QvTessel_GrainDelayPanel : private BarModePanelLooks,
                                 public QvTessel_GuiBase,
                                 public TimeDispOwner<GrainDelayTimeDispPanel>
{
public:
    enum KnobIndex { dlt, offset, tune, fine, fb, xfb, hp, lp, numKnobs };
    enum ToggleIndex { sync, pingPong, syncRight, unlink, inv, numToggles };
    enum BoxIndex { grainLen, pitchRnd, diffuse, numBoxes };

    QvTessel_GrainDelayPanel();
    ~QvTessel_GrainDelayPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    TimeDispState readTimeState() const override;
    void refreshTimeDisplay();

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    // Access for owners and tests.
    QvModulatableKnob& getKnob (int i) noexcept                { return knobs[i]; }
    juce::TextButton& getToggle (int i) noexcept               { return toggles[i]; }
    QvModulatableNumbBox& getNumberBox (int i) noexcept        { return *numberBoxes[i]; }
    juce::Label& getSectionLabel (int i) noexcept              { return sectionLabels[i]; }
    juce::Label& getIconLabel() noexcept                       { return iconLabel; }
    juce::TextButton& getClearButton() noexcept                { return clearButton; }
    GrainDelayTimeDispPanel& getTimeDisplay() noexcept         { return timeDisplay; }
    const juce::RectangleList<int>& getFrameRects() const noexcept { return frameRects; }
    const juce::Path& getSeparator() const noexcept            { return separator; }

private:
    void setupTooltips();
    float knobValue (int i) const;

    juce::RectangleList<int> knobRects;
    juce::Rectangle<int> timeDisplayRect;
    juce::RectangleList<int> toggleRects;
    juce::RectangleList<int> labelRects;
    juce::RectangleList<int> frameRects;
    juce::Rectangle<int> clearButtonRect;
    juce::RectangleList<int> boxRects;
    juce::Rectangle<int> invRect;
    juce::Path separator;
    QvModulatableKnob knobs[numKnobs];
    juce::Label iconLabel;
    juce::TextButton toggles[numToggles];
    juce::Label sectionLabels[2];
    GrainDelayTimeDispPanel timeDisplay { this };
    juce::TextButton clearButton;
    juce::OwnedArray<QvModulatableNumbBox> numberBoxes;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_GrainDelayPanel)
};
