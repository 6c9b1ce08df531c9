#pragma once

#include "HeldLook.h"
#include "SegmentedSelector.h"
#include "ui/controls/looks/buttons/QvCLAF_TimeRngButton.h"

/** The PM character, "Vintage" or "Modern", as two stacked segments. */
class PmModeButton : private HeldLook<QvCLAF_TimeRngButton>,
                     public SegmentedSelector
{
public:
    PmModeButton();

    void calcLayout() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmModeButton)
};
