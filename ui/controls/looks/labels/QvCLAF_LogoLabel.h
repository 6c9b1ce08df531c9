#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The menu bar's logo labels: any text in the Logo face at 0.85 of the height. */
class QvCLAF_LogoLabel : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
