/*
 * Arranges eight multiplier segments as a grid on top of SegmentedSelector, which handles clicks
 * and parameter changes. The constructor and calcLayout rely on the same order: indices 0 to 3
 * form the upper row, 4 to 7 the lower.
 */
#include "TimeMulButtonPanel.h"
#include "QvTessel_PmDelayPanel.h"
#include "TimeRangeButton.h"

TimeMulButtonPanel::TimeMulButtonPanel()
    : SegmentedSelector (look.get(), { "x1", "x2", "x4", "x8", "x1.5", "x3", "x6", "x12" }, "Time Range",
                         "Delay Time Multiplier  :  multiplies the both delay time", TimeRangeButton::rangeColours)
{
    // Replaces the edges the base constructor set for a single row of eight.
    constexpr int sides = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
    for (int i = 0; i < getNumSegments(); ++i)
    {
        const int edges = i == 0 || i == 3 ? sides | juce::Button::ConnectedOnBottom
                        : i == 4 || i == 7 ? sides | juce::Button::ConnectedOnTop
                                           : sides;
        getSegment (i).setConnectedEdges (edges);
    }
}

void TimeMulButtonPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = area = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    // Inside a 1-pixel margin: four columns of 0.245 of the width, centred, and two rows.
    const int iw = juce::jmax (0, w - 2), ih = juce::jmax (0, h - 2);
    // For 212 x 62 pixels, iw is 210 and c is 51; the 6 spare pixels put x0 at 4, and the rows
    // start at y = 1 and 31.
    const int c = (int) ((float) iw * 0.245f);
    const int x0 = 1 + (int) ((float) (iw - 4 * c) * 0.5f);
    const int rh = (int) ((float) ih * 0.5f);

    juce::RectangleList<int> list;   // drops empty rectangles: the segments keep their earlier bounds
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i)
            list.add ({ x0 + i * c, 1 + row * rh, c, rh });

    // The eight rectangles share one size, so the list holds all of them or none, and positions
    // match segment indices.
    segmentRects.clearQuick();
    for (auto r : list)
        segmentRects.add (r);
}

void TimeMulButtonPanel::resized()
{
    calcLayout();
    for (int i = 0; i < segmentRects.size(); ++i)
        getSegment (i).setBounds (segmentRects.getReference (i));
}

void TimeMulButtonPanel::selectionWritten (int)
{
    if (auto* panel = findParentComponentOfClass<QvTessel_PmDelayPanel>())
        panel->refreshTimeDisplay();
}
