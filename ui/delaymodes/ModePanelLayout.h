#pragma once

#include "ModePanelGeometry.h"

/** The rectangles a delay-mode panel's layout computes, in the panel's own coordinates, with the steps
    every layout shares. The panel's calcLayout fills it; the panel's base places the shared children by
    it and paints the separator, the frames and (where the panel asks) the toggle outlines from it.
    Lists follow juce::RectangleList: an empty rectangle is not added, so later entries move up. */
struct ModePanelLayout
{
    /** Clears everything, splits the width w and draws the separator at the split over the height h. */
    ModePanelGeometry::Split begin (int w, int h);

    /** Adds the first caption of a panel h high, inset by insetShare of the left width on both sides,
        and returns it. */
    juce::Rectangle<int> addDelayCaption (ModePanelGeometry::Split, int h, float insetShare);

    /** Adds the feedback side's caption, its knobs (after those already listed) and its frames (reaching
        frameMargin beyond FB and XFB), and takes its clear-button and polarity rectangles. */
    void addFeedbackSide (const ModePanelGeometry::FeedbackSide&, int frameMargin);

    juce::RectangleList<int> knobRects;    // the knobs in table order, as many as fit
    juce::RectangleList<int> toggleRects;
    juce::RectangleList<int> labelRects;   // the two captions
    juce::RectangleList<int> frameRects;   // painted behind the feedback knobs
    juce::Rectangle<int> timeDisplay, clearButton, inv;
    juce::Path separator;
};
