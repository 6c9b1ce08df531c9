#pragma once

#include "ColumnTimeDispPanel.h"
#include "PmStepTimeTable.h"

class QvTessel_PmDelayPanel;

/** Holds the shared step-time table for a display that derives from it ahead of its component base. */
struct PmStepTimesHolder
{
    SharedRef<PmStepTimeTable> stepTimes;
};

/** The PM panel's display: TIME A and TIME B in whole milliseconds, each a step time scaled by the
    multiplier and by ADJ (0.5 .. 1), read from the PM panel it sits in. */
class PmDelayTimeDispPanel : private PmStepTimesHolder,
                             public ColumnTimeDispPanel
{
public:
    /** The owner is kept but not used for updates, which find the panel through the parents. */
    explicit PmDelayTimeDispPanel (QvTessel_PmDelayPanel* owner);

protected:
    juce::StringArray readTexts() const override;

private:
    QvTessel_PmDelayPanel* owner;
};
