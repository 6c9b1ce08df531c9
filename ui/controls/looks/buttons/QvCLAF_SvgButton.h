#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The mode panels' icon toggles: a rounded body and an icon chosen by the button text ("Sync", "PingPong",
    "Unlink"; "Inv" as text). */
class QvCLAF_SvgButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
