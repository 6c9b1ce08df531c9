#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** Segments of the range, multiplier and mode selectors: a rounded body whose corners square off where the
    segment is connected to its neighbours. */
class QvCLAF_TimeRngButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
