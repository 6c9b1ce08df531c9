#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The overwrite dialog's buttons: a flat body, darker while highlighted, and inset text. */
class QvCLAF_FlatButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
