#pragma once

#include "HeldLook.h"
#include "SegmentedSelector.h"
#include "ui/controls/looks/buttons/QvCLAF_DelayModeButton.h"

/** What the mode selector asks of the delay-mode section it sits in: show the tab of the selector's
    current segment. The section implements it; the selector finds it by walking up its parents. */
class DelayModeTabHost
{
public:
    virtual ~DelayModeTabHost() = default;
    virtual void showSelectedMode() = 0;
};

/** The six delay modes ("delaymode": SIMPLE, DUAL, GRAIN, GROOVE, PM, BYPASS) as one row of segments.
    A segment's state change asks the enclosing section to show the selected mode's tab. */
class DelayModeButton : private HeldLook<QvCLAF_DelayModeButton>,
                        public SegmentedSelector
{
public:
    DelayModeButton();

    void calcLayout() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayModeButton)
};
