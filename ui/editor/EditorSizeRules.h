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

    /** The size the plug-in's VST3 view gives back when a host checks a size against the fixed aspect
        ratio (JUCE's wrapper, in single precision): the side off the ratio is worked out from the
        other and rounded up. */
    juce::Point<int> viewCheckedSize (juce::Point<int> size) noexcept;

    /** True when the view's size check keeps the size as it is, so no host trims it. Of the menu sizes
        60 %, 120 % and 130 % are trimmed (to 570 x 235, 1140 x 469 and 1233 x 506). */
    bool isKeptByViewCheck (juce::Point<int> size) noexcept;

    /** The size an editor opens at: the stored scale's own size when it fits the user area; otherwise
        the largest menu size that fits and that the view's size check keeps, so no host trims it
        afterwards; the smallest
        on offer (a stored scale below 50 % included) when none fits. An empty area limits nothing. */
    juce::Point<int> openingSize (float scale, juce::Rectangle<int> userArea) noexcept;

    /** The largest size the corner may reach on a display: the smaller of 7600 x 3120 and the largest
        950:390 size (the width the height times the ratio, rounded, as the corner makes it) that fits
        the user area, never below 380 x 156. An empty area limits nothing beyond 7600 x 3120. */
    juce::Point<int> largestCornerSize (juce::Rectangle<int> userArea) noexcept;
}
