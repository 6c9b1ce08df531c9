#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** A button that shows an up-down arrow, lit while the pointer is over it. Message thread only. */
class QvCLAF_UpDownButton : public QvCLAF_Base
{
public:
    QvCLAF_UpDownButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_UpDownButton)
};
