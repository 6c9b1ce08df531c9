#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace xcapture
{
    /** What the X server shows of an area of a desktop component's window (in the window's pixels), read
        through a separate X connection. The server is asked for the whole area first: it reads a window
        it keeps whole (such as a window it composites off screen) even where the window reaches past the
        screen's edge. Where it refuses, the capture falls back to the part of the area on screen, inside
        every window it is nested in: the server keeps no pixels for the rest of such a window. shown
        receives the part the picture covers, in the same coordinates. An invalid image, and an empty
        part, when none of the area can be read or there is no display or window. */
    juce::Image captureArea (juce::Component& desktopComponent, juce::Rectangle<int> area, juce::Rectangle<int>& shown);

    /** The whole of a desktop component's window, as captureArea reads it; an invalid image when the
        picture would be cut (see captureArea). */
    juce::Image captureWindow (juce::Component& desktopComponent);
}
