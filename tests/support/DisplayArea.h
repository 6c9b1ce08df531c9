#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

/** Skips a test that needs a window of width x height on screen when the display is smaller, saying so. */
#define QV_SKIP_UNLESS_DISPLAY_HOLDS(width, height)                                                      \
    if (! qvtest::displayHolds (width, height))                                                           \
        GTEST_SKIP() << "needs a display whose user area holds " << (width) << " x " << (height)          \
                     << "; this one is " << qvtest::displayUserArea().toString()

namespace qvtest
{
    /** The user area of the display an editor opens on here: the main one (the tests' pointer stays on it). */
    inline juce::Rectangle<int> displayUserArea()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display != nullptr ? display->userArea : juce::Rectangle<int>();
    }

    /** Whether the display's user area holds a window of the given size. */
    inline bool displayHolds (int width, int height)
    {
        const auto area = displayUserArea();
        return area.getWidth() >= width && area.getHeight() >= height;
    }
}
