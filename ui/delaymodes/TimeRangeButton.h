#pragma once

#include "HeldLook.h"
#include "SegmentedSelector.h"
#include "ui/controls/looks/buttons/QvCLAF_TimeRngButton.h"

/** The three delay-time ranges (short, medium, long: rows of TimeRangeTable) as a row of segments, or
    stacked in the compact form. */
class TimeRangeButton : private HeldLook<QvCLAF_TimeRngButton>,
                        public SegmentedSelector
{
public:
    TimeRangeButton();

    /** New texts for segments 0, 1, 2; segmentNames stay as they are, so a caller that changes the
        texts changes the names to match (setCompactLayout does for "S", "M", "L"). */
    void setSegmentTexts (const juce::String& a, const juce::String& b, const juce::String& c);

    /** Stacks the segments and names them "S", "M", "L". One-way, made while the owner is built. */
    void setCompactLayout();
    bool isCompact() const noexcept { return vertical; }

    void calcLayout() override;

    /** The segments' colours, shared with the PM selectors. */
    static SegmentColours rangeColours (const GuiPalette&);

private:
    bool vertical = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeRangeButton)
};
