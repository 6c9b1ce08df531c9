#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "ModePanelParts.h"
#include "SimpleDelayTimeDispPanel.h"
#include "TimeDispState.h"
#include "TimeRangeButton.h"

/** The controls of delay mode SIMPLE: left/right times with offset, sync, PingPong and unlink on the
    left, feedback, cross feedback, filters and polarity on the right, the time display, the time-range
    selector and the delay-buffer clear button. Binds to the "simpl_" parameters.
    - Linked (Unlink off): Offset and PingPong are shown; unlinked: TimeR and the right Sync in their places.
    - The range selector is enabled only while a free (not synced) time is in use.
    Both follow the toggles' click handlers, which the button attachments also run for host changes, so
    automation and state loads drive them as well. Message thread only. */
class QvTessel_SimpleDelayPanel : private ModePanelLooks,
                                  public QvTessel_GuiBase,
                                  public TimeDispOwner<SimpleDelayTimeDispPanel>
{
public:
    enum KnobIndex { timeLKnob, offsetKnob, fbKnob, xfbKnob, hpKnob, lpKnob, timeRKnob, numKnobs };
    enum ToggleIndex { syncLeftToggle, pingPongToggle, syncRightToggle, unlinkToggle, invToggle, numToggles };

    /** The parameter each knob binds (its slots bind the id with "_modsrc1", "_moddep1", ...). */
    static const char* knobParamId (int knob) noexcept;
    static const char* toggleParamId (int toggle) noexcept;

    QvTessel_SimpleDelayPanel();
    ~QvTessel_SimpleDelayPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);

    TimeDispState readTimeState() const override;
    void refreshTimeDisplay();
    void updateLinkVisibility();
    void updateTimeRangeEnablement();
    void setupTooltips();

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    // Access for owners and tests.
    QvModulatableKnob& getKnob (int i) noexcept            { return knobs[i]; }
    juce::TextButton& getToggle (int i) noexcept           { return toggles[i]; }
    TimeRangeButton& getRangeButton() noexcept             { return rangeButton; }
    SimpleDelayTimeDispPanel& getTimeDisplay() noexcept    { return timeDisplay; }
    juce::TextButton& getClearButton() noexcept            { return clearButton; }
    juce::Label& getSectionLabel (int i) noexcept          { return sectionLabels[i]; }
    juce::Label& getIconLabel() noexcept                   { return iconLabel; }
    const juce::RectangleList<int>& getFrameRects() const noexcept  { return frameRects; }
    const juce::RectangleList<int>& getToggleRects() const noexcept { return toggleRects; }
    /** The square left of the range selector that no child takes. */
    juce::Rectangle<int> getSpareSquare() const noexcept   { return spareSquare; }
    juce::Rectangle<float> getSeparatorBounds() const      { return separator.getBounds(); }

private:
    float knobValue (int knob) const;

    juce::RectangleList<int> knobRects;
    juce::Rectangle<int> timeDisplayRect;
    juce::Rectangle<int> rangeButtonRect;
    juce::RectangleList<int> toggleRects;
    juce::RectangleList<int> labelRects;
    juce::RectangleList<int> frameRects;
    juce::Rectangle<int> clearButtonRect;
    juce::Rectangle<int> invRect;
    juce::Rectangle<int> spareSquare;
    juce::Path separator;

    QvModulatableKnob knobs[numKnobs];
    TimeRangeButton rangeButton;
    juce::Label iconLabel;
    juce::TextButton toggles[numToggles];
    juce::Label sectionLabels[2];
    SimpleDelayTimeDispPanel timeDisplay { this };
    juce::TextButton clearButton;
    juce::Value rangeValue;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_SimpleDelayPanel)
};
