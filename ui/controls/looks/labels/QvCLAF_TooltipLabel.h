#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The help line: Medium text at a whole point height of 0.8 of the label height, inset by one pixel,
    slightly transparent. */
class QvCLAF_TooltipLabel : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    /** The label's own font, unchanged: the font its text editor gets. */
    juce::Font getLabelFont (juce::Label&) override;
};
