#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The bottom panel's information icon, inset by one pixel and slightly transparent; the text is never
    drawn. */
class QvCLAF_InfoSvgLabel : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
