#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace xcapture
{
    /** What the X server shows of a desktop component's window (its own pixels, as displayed), read
        through a separate X connection. An invalid image when there is no display or window, or when
        part of the window lies off screen (see captureOnScreen). */
    juce::Image captureWindow (juce::Component& desktopComponent);

    /** What the X server shows of an area of a desktop component's window (in the window's pixels),
        cut to the part of it that lies on screen, inside every window it is nested in: the server keeps
        no pixels for the rest, and refuses to read a window across the screen's edge. shown receives
        that part, in the same coordinates. An invalid image, and an empty part, when none of the area
        is on screen or there is no display or window. */
    juce::Image captureOnScreen (juce::Component& desktopComponent, juce::Rectangle<int> area, juce::Rectangle<int>& shown);
}
