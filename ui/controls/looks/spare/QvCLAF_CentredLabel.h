#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** A label with its text centred in the "SemiBold" face, dimmed when disabled. Message thread only. */
class QvCLAF_CentredLabel : public QvCLAF_Base
{
public:
    QvCLAF_CentredLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_CentredLabel)
};
