#pragma once

#include <juce_graphics/juce_graphics.h>
#include "engine/core/SharedObjectHolder.h"

/** The one record of colours that the meters, the editor and its controls draw with, addressed by
    entry index. Built once, never changed afterwards, so entries are read without a lock.
    One instance per process, shared through the holder: hold a PaletteRef for as long as you draw. */
class GuiPalette
{
public:
    static constexpr int numEntries = 56;

    GuiPalette();

    /** Entry 0..numEntries-1; out-of-range indices assert and read entry 0. */
    juce::Colour operator[] (int index) const noexcept;

private:
    std::array<juce::Colour, numEntries> colours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiPalette)
};

/** A held reference on the shared palette: acquired on construction, released on destruction. */
using PaletteRef = SharedRef<GuiPalette>;

/** For users that cannot hold a PaletteRef member: take the shared palette (creating it for the first
    user) and later release it exactly once (the last release deletes it). Any thread. */
GuiPalette& acquireSharedPalette();
void releaseSharedPalette();
