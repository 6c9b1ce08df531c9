#pragma once

#include "ModePanelBase.h"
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
                                  public ModePanelBase,
                                  public TimeDispOwner<SimpleDelayTimeDispPanel>
{
public:
    enum KnobIndex { timeLKnob, offsetKnob, fbKnob, xfbKnob, hpKnob, lpKnob, timeRKnob, numKnobs };
    enum ToggleIndex { syncLeftToggle, pingPongToggle, syncRightToggle, unlinkToggle, invToggle, numToggles };

    /** The parameter each knob binds (its slots bind the id with "_modsrc1", "_moddep1", ...). */
    static const char* knobParamId (int knob) noexcept;
    static const char* toggleParamId (int toggle) noexcept;

    /** The time display reads the delay's tempo from delayTempo. */
    explicit QvTessel_SimpleDelayPanel (DelayTempoSource delayTempo);
    ~QvTessel_SimpleDelayPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);

    TimeDispState readTimeState() const override;
    void updateLinkVisibility();
    void updateTimeRangeEnablement();
    void setupTooltips();

    void resized() override;
    void calcLayout() override;

    // Access for owners and tests.
    TimeRangeButton& getRangeButton() noexcept             { return rangeButton; }
    SimpleDelayTimeDispPanel& getTimeDisplay() noexcept    { return timeDisplay; }
    /** The square left of the range selector that no child takes. */
    juce::Rectangle<int> getSpareSquare() const noexcept   { return spareSquare; }

private:
    QvTessel_GuiBase& getTimeDisplayComponent() noexcept override { return timeDisplay; }

    juce::Rectangle<int> rangeButtonRect;
    juce::Rectangle<int> spareSquare;

    TimeRangeButton rangeButton;
    SimpleDelayTimeDispPanel timeDisplay;
    juce::Value rangeValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_SimpleDelayPanel)
};
