#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The equaliser band symbols, stroked in place of the text: a shelf for "low", the same shelf turned
    round for "high" (its fork on the right) and a bell for "mid". */
class QvCLAF_EqLabel : public QvCLAF_Base
{
public:
    QvCLAF_EqLabel();

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** A level line on the right that forks into a raised and a lowered shelf on the left. */
    const juce::Path shelfPath;
    /** A level line with a peak and a dip drawn over each other. */
    const juce::Path bellPath;
};
