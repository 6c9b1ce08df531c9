#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's sizes: 950 x 390 at scale 1, the menu's sixteen sizes from 50 % to 200 %, the size an
    editor opens at on a given display and the largest size the corner may reach there. Plain
    arithmetic, any thread. */
namespace EditorSizeRules
{
    constexpr int baseWidth = 950, baseHeight = 390;
    /** 950 / 390 in single precision: the corner's fixed aspect ratio. */
    constexpr float aspectRatio = 2.4358974f;
    constexpr float smallestScale = 0.4f, largestScale = 8.0f;
    constexpr int numMenuSizes = 16;

    /** The size for a window scale: each product truncated in single precision. */
    juce::Point<int> sizeForScale (float scale) noexcept;

    /** The scale of the menu's Resize item i (0 .. 15): 50 % to 200 % in steps of 10 %. */
    float menuScale (int i) noexcept;

    /** The smallest and largest sizes the corner allows anywhere: 380 x 156 and 7600 x 3120. */
    juce::Point<int> smallestSize() noexcept;
    juce::Point<int> largestSize() noexcept;

    /** True when the width is the height times the aspect ratio, rounded: a host that holds the editor
        to its aspect ratio leaves such a size as it is. Every menu size but 130 % (1235 x 506) is one. */
    bool isOnAspectRatio (juce::Point<int> size) noexcept;

    /** The size an editor opens at: the stored scale's own size when it fits the user area; otherwise
        the largest menu size on the aspect ratio that fits, so no host trims it afterwards; the smallest
        on offer (a stored scale below 50 % included) when none fits. An empty area limits nothing. */
    juce::Point<int> openingSize (float scale, juce::Rectangle<int> userArea) noexcept;

    /** The largest size the corner may reach on a display: the smaller of 7600 x 3120 and the largest
        size on the aspect ratio that fits the user area, never below 380 x 156. An empty area limits
        nothing beyond 7600 x 3120. */
    juce::Point<int> largestCornerSize (juce::Rectangle<int> userArea) noexcept;
}
