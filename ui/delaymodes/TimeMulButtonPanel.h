#pragma once

#include "HeldLook.h"
#include "SegmentedSelector.h"
#include "ui/controls/looks/buttons/QvCLAF_TimeRngButton.h"

/** The PM delay-time multiplier, "x1" ... "x12", in two rows of four segments; the segment index is the
    index into PmTimeMultipliers. A click that changes the multiplier also refreshes the time display of
    the PM panel the selector sits in, at once: the hidden slider may not be able to hold the index. */
class TimeMulButtonPanel : private HeldLook<QvCLAF_TimeRngButton>,
                           public SegmentedSelector
{
public:
    TimeMulButtonPanel();

    void calcLayout() override;
    /** Places the segments that have a rectangle; the others keep their bounds. */
    void resized() override;

protected:
    void selectionWritten (int index) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeMulButtonPanel)
};
