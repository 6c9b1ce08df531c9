/*
 * Builds a vertical two-way selector: the constructor gives the base its look, texts and colours,
 * and calcLayout computes one rectangle per segment, upper first.
 */
#include "PmModeButton.h"
#include "TimeRangeButton.h"

// HeldLook is the first base, so the look exists before SegmentedSelector's constructor receives
// it.
PmModeButton::PmModeButton()
    : SegmentedSelector (look.get(), { "Vintage", "Modern" }, "Time Range", {}, TimeRangeButton::rangeColours)
{
    // The edges marked as connected are the ones where the two segments meet, plus the right side
    // of both.
    getSegment (0).setConnectedEdges (juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom);
    getSegment (1).setConnectedEdges (juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop);
    getSegment (0).setTooltip ("Vintage Mode  :  in this mode, when delay is expanded by multiply button, high frequency content of delayed signal will be lost, thus sound becomes darker");
    getSegment (1).setTooltip ("Modern Mode  :  in this mode, high frequency content will not be lost when delay time is multiplied");
}

void PmModeButton::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = area = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    // Two halves; an odd pixel is split above and below.
    const int d = (int) ((float) h * 0.5f);
    // For h = 41, d is 20 and pad truncates to 0, so the segments cover rows 0 to 39.
    const int pad = (int) ((float) (h - 2 * d) * 0.5f);
    segmentRects.clearQuick();
    segmentRects.add ({ 0, pad, w, d });
    segmentRects.add ({ 0, pad + d, w, d });
}
