#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** An expand toggle: a right triangle when on, a down triangle when off. Message thread only. */
class QvCLAF_ExpandButton : public QvCLAF_Base
{
public:
    QvCLAF_ExpandButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_ExpandButton)
};
