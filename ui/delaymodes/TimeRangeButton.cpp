/*
 * Supplies three range segments, their colours and their layout, and leaves the selecting to
 * SegmentedSelector. The vertical flag picks row or column in calcLayout.
 */
#include "TimeRangeButton.h"

TimeRangeButton::TimeRangeButton()
    : SegmentedSelector (look.get(), { "Short", "Med", "Long" }, "Time Range",
                         "Delay Time Range: Sets the delay time range, short(30 ~ 300), med(100 ~ 1000), long(800 ~ 3200)",
                         rangeColours)
{
}

SegmentedSelector::SegmentColours TimeRangeButton::rangeColours (const GuiPalette& palette)
{
    // The order is on, off, textOff, textOn. The function is static because the base constructor
    // calls it before this object is complete.
    return { palette[0].brighter (0.05f), palette[3], palette[3].darker (0.1f), palette[0].darker (1.2f) };
}

void TimeRangeButton::setSegmentTexts (const juce::String& a, const juce::String& b, const juce::String& c)
{
    const juce::String texts[] { a, b, c };
    for (int i = 0; i < 3; ++i)
        getSegment (i).setButtonText (texts[i]); // repaints only when the text changes
}

void TimeRangeButton::setCompactLayout()
{
    vertical = true;
    getSegment (0).setConnectedEdges (juce::Button::ConnectedOnBottom);
    getSegment (1).setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    getSegment (2).setConnectedEdges (juce::Button::ConnectedOnTop);
    // Only the names change here, not the button texts. Clicks look the text up in these names, so
    // the segments need the texts "S", "M", "L" as well, set through setSegmentTexts.
    segmentNames = { "S", "M", "L" };
    // The bounds have not changed, so JUCE would not call this by itself.
    resized();
}

void TimeRangeButton::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = area = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    // The spare pixels of a size that is not a multiple of 3 are split around the segments.
    segmentRects.clearQuick();
    if (vertical)
    {
        const int sh = (int) ((float) h * 0.33333334f);
        const int y0 = (int) ((float) (h - 3 * sh) * 0.5f);
        for (int i = 0; i < 3; ++i)
            segmentRects.add ({ 0, y0 + i * sh, w, sh });
    }
    else
    {
        // A width of 101 gives segments of 33 with x0 = 1; a width of 100 gives 33 with x0 = 0,
        // leaving the odd pixel on the right.
        const int sw = (int) ((float) w * 0.33333334f);
        const int x0 = (int) ((float) (w - 3 * sw) * 0.5f);
        for (int i = 0; i < 3; ++i)
            segmentRects.add ({ x0 + i * sw, 0, sw, h });
    }
}
