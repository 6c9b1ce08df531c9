#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** An icon chosen by the label text ("Tape": a cassette); any other text draws only the background. */
class QvCLAF_IconLabel : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
