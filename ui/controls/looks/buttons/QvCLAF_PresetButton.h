#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The menu bar's buttons: "<", ">", "Menu", "Undo" and "Redo" as icons, any other text as text. */
class QvCLAF_PresetButton : public QvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
