/*
 * Arranges the six mode segments and reports their state changes to the enclosing section. The
 * section gets no mode with the call and has to read the current selection itself.
 */
#include "DelayModeButton.h"

namespace
{
    SegmentedSelector::SegmentColours modeColours (const GuiPalette& palette)
    {
        return { palette[0].brighter (0.05f), palette[12], palette[3].darker (0.6f), palette[12].darker (0.5f) };
    }
}

// The held look is an earlier base, so it already exists when it is passed to the selector here.
DelayModeButton::DelayModeButton()
    : SegmentedSelector (look.get(), { "SIMPLE", "DUAL", "GRAIN", "GROOVE", "PM", "BYPASS" }, "Mod Type",
                         "Mod Type  :  sets the running direction of this sequencer block", modeColours)
{
    for (auto* segment : segments)
        segment->onStateChange = [this]
        {
            // JUCE also reports hovering and pressing as state changes, so showSelectedMode() can
            // be called repeatedly for the same mode.
            if (auto* host = findParentComponentOfClass<DelayModeTabHost>())
                host->showSelectedMode();
        };
}

void DelayModeButton::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    if (localArea == juce::Rectangle<int> (0, 0, w, h))
        return;

    localArea = area = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    // For 302 x 20: w6 = 50, five segments 48 wide from x = 1, 51 and so on, and a last one 49
    // wide from x = 251; the row is 17 high from y = 2.
    const int w6 = (int) ((float) w * 0.16666667f);
    const int y = juce::jmin (1, h) + 1;
    const int rowHeight = juce::jmax (0, h - juce::jmin (1, h) - 2);

    segmentRects.clearQuick();
    for (int i = 0; i < 5; ++i)
        segmentRects.add ({ i * w6 + 1, y, juce::jmax (0, w6 - 2), rowHeight });

    // The last segment runs to the right edge, one pixel narrower again.
    const int x5 = juce::jmin (5 * w6, w);
    const int inner = juce::jmax (0, w - x5 - 2);
    segmentRects.add ({ x5 + 1, y, inner - juce::jmin (1, inner), rowHeight });
}
