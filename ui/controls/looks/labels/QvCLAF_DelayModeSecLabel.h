#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The mode panels' section captions: Bold text at 0.95 of the height, in the label's justification. */
class QvCLAF_DelayModeSecLabel : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
