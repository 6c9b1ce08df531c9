#pragma once

#include "ColumnTimeDispPanel.h"

class QvTessel_GrainDelayPanel;

/** The GRAIN panel's display: TIME (a note name of the 16 when synced, else milliseconds over 0.03 .. 1 s),
    PITCH (whole semitones) and GRAIN LEN (5 .. 100 ms), read from the GRAIN panel it sits in. */
class GrainDelayTimeDispPanel : public ColumnTimeDispPanel
{
public:
    /** The owner is kept but not used for updates, which find the panel through the parents. */
    explicit GrainDelayTimeDispPanel (QvTessel_GrainDelayPanel* owner);

protected:
    juce::StringArray readTexts() const override;

private:
    QvTessel_GrainDelayPanel* owner;
};
