#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The ducker's side-chain button: a plug icon inset in the body; no text. */
class QvCLAF_ScButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
