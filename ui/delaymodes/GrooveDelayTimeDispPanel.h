#pragma once

#include "ColumnTimeDispPanel.h"

class QvTessel_GrooveDelayPanel;

/** The GROOVE panel's display: BEAT (always a note name of the 16, never milliseconds) and SHUFFLE
    (a signed whole percentage), read from the GROOVE panel it sits in. */
class GrooveDelayTimeDispPanel : public ColumnTimeDispPanel
{
public:
    /** The owner is kept but not used for updates, which find the panel through the parents. */
    explicit GrooveDelayTimeDispPanel (QvTessel_GrooveDelayPanel* owner);

protected:
    juce::StringArray readTexts() const override;

private:
    QvTessel_GrooveDelayPanel* owner;
};
