#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The values of the time displays: SemiBold text at 0.95 of the height over an unpainted background, so
    the panel behind shows through. */
class QvCLAF_TimeDispLabel : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
