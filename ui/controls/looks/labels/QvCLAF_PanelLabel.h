#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** Panel titles ("AMP", "DUCKER", "EQ") and small captions: SemiBold text at 0.8 of the height, always
    centred. */
class QvCLAF_PanelLabel : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
