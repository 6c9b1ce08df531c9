#pragma once

#include "DelayTempoSource.h"
#include "HeldLook.h"
#include "TimeDispState.h"
#include "DelayTimeTexts.h"
#include "ui/controls/QvTessel_GuiBase.h"
#include "ui/controls/looks/labels/QvCLAF_TimeDispLabel.h"

class QvTessel_SimpleDelayPanel;

/** The SIMPLE panel's read-out of the left and right delay times, under the painted captions "LEFT" and
    "RIGHT": a note name when synced, otherwise milliseconds.
    Refresh road: the panel calls triggerAsyncUpdate(); the one update that follows walks up to the
    panel (a TimeDispOwner of this display type), reads its TimeDispState and rewrites both texts. With no
    such panel above, the texts stay as they are. Nothing flows back. A linked right time in milliseconds
    depends on the delay's tempo, which the display reads from the source its panel gives it and watches
    twice a second. Message thread only. */
class SimpleDelayTimeDispPanel : private HeldLook<QvCLAF_TimeDispLabel>,
                                 public QvTessel_GuiBase
{
public:
    /** The owner is kept but not used for updates, which find the panel through the parents. */
    SimpleDelayTimeDispPanel (QvTessel_SimpleDelayPanel* owner, DelayTempoSource delayTempo);
    ~SimpleDelayTimeDispPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;
    void handleAsyncUpdate() override;
    /** The tempo watch: a tempo other than the one the texts were made for asks for an update. */
    void timerCallback (int timerId) override;
    static constexpr int tempoWatchTimer = 0, tempoWatchIntervalMs = 500;

    const juce::Label& getValueLabel (int i) const { return valueLabels[i]; }
    const juce::RectangleList<int>& getCaptionRects() const noexcept { return captionRects; }
    const juce::RectangleList<int>& getLabelRects() const noexcept { return labelRects; }

private:
    juce::RectangleList<int> captionRects;
    juce::RectangleList<int> labelRects;
    juce::Label valueLabels[2];
    juce::ColourGradient background;
    QvTessel_SimpleDelayPanel* owner;
    const TimeRangeTable& timeRanges = TimeRangeTable::simple;
    const DelayTempoSource delayTempo;
    float textTempo = DelayTempoSource::fallbackBpm;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDelayTimeDispPanel)
};
