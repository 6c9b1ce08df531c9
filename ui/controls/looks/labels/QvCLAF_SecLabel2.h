#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The randomiser's "RND" caption: SemiBold text at 0.8 of the height, always centred. */
class QvCLAF_SecLabel2 : public QvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
