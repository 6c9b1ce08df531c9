#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The randomiser unit names: SemiBold text at 1.1 of the height, always centred. */
class QvCLAF_RndUnitLabel : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
