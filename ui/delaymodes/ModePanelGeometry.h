#pragma once

#include "ModePanelParts.h"
#include <array>

/** The geometry that the GRAIN and GROOVE panels (and the panels built like them) share: the split into a
    delay-time part and a feedback part, and the feedback part's caption, knobs, frames, clear button and
    polarity toggle. Every proportion is a single-precision product truncated toward zero. */
namespace ModePanelGeometry
{
    using ModePanelParts::truncMul;
    using ModePanelParts::entryOrEmpty;

    /** The left (delay-time) part is W wide, the right (feedback) part R = min(w, 0.43 w) wide. */
    struct Split
    {
        int leftWidth, rightWidth;
    };
    Split split (int w);

    /** The vertical line at x = the left width, from 0.05 h to 0.95 h. */
    void addSeparator (juce::Path&, Split, int h);

    /** The first caption: inset by `inset` on both sides of the left part, at 0.04 h, 0.073 h high. */
    juce::Rectangle<int> delayCaption (Split, int h, int inset);

    struct FeedbackSide
    {
        juce::Rectangle<int> caption, fb, xfb, hp, lp, clearButton, inv;
    };

    /** The right part's rectangles, below the first caption; the first row starts 0.07 H1 below it. The
        knobs of a row are knobGap of the right width apart. */
    FeedbackSide feedbackSide (Split, int h, juce::Rectangle<int> firstCaption, int H1, float knobGap = 0.14f);

    /** The two frames painted behind the knob rows, reaching `margin` beyond FB and XFB. */
    std::array<juce::Rectangle<int>, 2> frames (const FeedbackSide&, int margin);
}
