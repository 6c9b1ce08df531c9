#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The feedback polarity toggles: a framed "Inv", tinted when on, whatever the button text says. */
class QvCLAF_FbInvButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
