#pragma once

#include "ColumnTimeDispPanel.h"

class QvTessel_DualDelayPanel;

/** The DUAL panel's display: DELAY1 and DELAY2 side by side, each a note name of the 28 when its delay is
    synced, else milliseconds over the range its own selector chooses. The two columns never share a value,
    a sync flag or a range. Read from the DUAL panel it sits in. */
class DualDelayTimeDispPanel : public ColumnTimeDispPanel
{
public:
    /** The owner is kept but not used for updates, which find the panel through the parents. */
    explicit DualDelayTimeDispPanel (QvTessel_DualDelayPanel* owner);

protected:
    juce::StringArray readTexts() const override;

private:
    QvTessel_DualDelayPanel* owner;
};
