#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The delay-mode selector segments: a flat fill by toggle state and the text, brightened while the pointer
    is over the button. */
class QvCLAF_DelayModeButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
