#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** A command button drawn as an icon: the die for the text "R", the eraser for any other text; framed
    while the pointer is over it. Everything is drawn with the background; the text step draws nothing.
    Message thread only. */
class QvCLAF_DieEraserButton : public QvCLAF_Base
{
public:
    QvCLAF_DieEraserButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The icon's area for a button of the given bounds, rounded to whole pixels. */
    static juce::Rectangle<float> iconArea (juce::Rectangle<float> bounds);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_DieEraserButton)
};
