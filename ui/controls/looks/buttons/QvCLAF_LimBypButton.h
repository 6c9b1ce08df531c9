#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The master "Limit" and "Bypass" buttons and the randomiser options: a body by toggle state, a heavy
    highlight frame and the text. */
class QvCLAF_LimBypButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
