#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** A step button drawn as a chevron: left for the text "<", right for any other text; framed while
    the pointer is over it. Everything is drawn with the background. Message thread only. */
class QvCLAF_ChevronButton : public QvCLAF_Base
{
public:
    QvCLAF_ChevronButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The chevron's area: the icon area, unrounded, less 0.15 of its height at top and bottom. */
    static juce::Rectangle<float> iconArea (juce::Rectangle<float> bounds);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_ChevronButton)
};
