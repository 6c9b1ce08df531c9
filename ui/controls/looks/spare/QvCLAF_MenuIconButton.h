#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** A button that shows the menu-bars icon, framed while the pointer is over it. Message thread only. */
class QvCLAF_MenuIconButton : public QvCLAF_Base
{
public:
    QvCLAF_MenuIconButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    // Per-draw geometry of the shared instance: written by the background, read by the text.
    juce::Rectangle<float> bounds, frameBounds, inner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_MenuIconButton)
};
