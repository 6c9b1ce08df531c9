#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The effect-order toolbar's items: a rounded tab over the whole item, its name in the middle and a
    small arrow at each end. A toolbar given this look paints no background of its own; a text button
    given it gets a flat two-colour body and no text. Message thread only. */
class QvCLAF_ToolbarButton : public QvCLAF_Base
{
public:
    QvCLAF_ToolbarButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
    void paintToolbarBackground (juce::Graphics&, int w, int h, juce::Toolbar&) override;
    void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int width, int height, const juce::String& text,
                                  juce::ToolbarItemComponent&) override;

    /** The two arrows of a label area (x, y, width, height): the right-pointing one in its right
        quarter, shrunk, and its mirror image about x = (x + width) / 2. */
    static juce::Path arrowsFor (int x, int y, int width, int height);

private:
    juce::Path arrowPath;   // scratch geometry of the shared instance, refilled at every label paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_ToolbarButton)
};
