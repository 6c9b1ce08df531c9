#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace xcapture
{
    /** What the X server shows of a desktop component's window (its own pixels, as displayed), read
        through a separate X connection. An invalid image when there is no display or window. */
    juce::Image captureWindow (juce::Component& desktopComponent);
}
