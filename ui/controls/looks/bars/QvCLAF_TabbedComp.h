#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** Tab bars of the editor: flat tabs with one-pixel outlines (none on the side facing the content),
    bold centred names and a faint shadow behind the front tab. Message thread only; stateless. */
class QvCLAF_TabbedComp : public QvCLAF_Base
{
public:
    QvCLAF_TabbedComp() = default;

    int getTabButtonSpaceAroundImage() override { return 0; }
    int getTabButtonOverlap (int) override      { return -1; }
    int getTabButtonBestWidth (juce::TabBarButton&, int depth) override;
    juce::Rectangle<int> getTabButtonExtraComponentBounds (const juce::TabBarButton&, juce::Rectangle<int>& textArea,
                                                           juce::Component& extra) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    /** Only the framework's own default drawTabButton calls this; kept for looks that fall back to it. */
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

    /** The text area's length and thickness along the bar (swapped for side bars), and the transform
        that lays text drawn at (0, 0) over it: rotated a quarter turn on the right, unrotated on the left. */
    struct TextPlacement { float length, thickness; juce::AffineTransform transform; };
    static TextPlacement placeText (const juce::TabBarButton&);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_TabbedComp)
};
