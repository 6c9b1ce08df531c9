#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The clear buttons of the mode panels: an eraser icon in place of the text. */
class QvCLAF_DelayBufClearButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
