/*
 * Turns a scale or a display area into an editor size in whole pixels. Opening starts from the
 * scale's own size and falls back to the menu's sizes, taking one only if it passes both the area
 * test and the view check; the corner limit works out a height first and derives the width from
 * it. Nothing is kept between calls, so each result follows from the arguments and the header's
 * constants.
 */
#include "EditorSizeRules.h"

namespace EditorSizeRules
{
namespace
{
    bool fits (juce::Point<int> size, juce::Rectangle<int> area) noexcept
    {
        return size.x <= area.getWidth() && size.y <= area.getHeight();
    }

    // The width the corner gives a height: the framework's constrainer rounds height x ratio.
    int widthForHeight (int height) noexcept
    {
        return juce::roundToInt ((double) height * (double) aspectRatio);
    }
}

juce::Point<int> sizeForScale (float scale) noexcept
{
    return { (int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale) };
}

float menuScale (int i) noexcept
{
    return (float) i * 0.1f + 0.5f;
}

juce::Point<int> smallestSize() noexcept
{
    return sizeForScale (smallestScale);
}

juce::Point<int> largestSize() noexcept
{
    return { baseWidth * 8, baseHeight * 8 };
}

juce::Point<int> viewCheckedSize (juce::Point<int> size) noexcept
{
    float width = (float) size.x, height = (float) size.y;
    // Too wide for the ratio: the height stays and the width is recomputed. 1235 x 506 gives about
    // 2.441, so the width becomes 1232.56, rounded up to 1233.
    if (width / height > aspectRatio)
        width = height * aspectRatio;
    else
        height = width / aspectRatio;
    return { (int) std::ceil (width), (int) std::ceil (height) };
}

bool isKeptByViewCheck (juce::Point<int> size) noexcept
{
    // The height test runs first, so the check never divides by zero.
    return size.y > 0 && viewCheckedSize (size) == size;
}

juce::Point<int> openingSize (float scale, juce::Rectangle<int> userArea) noexcept
{
    const auto size = sizeForScale (scale);
    if (userArea.isEmpty() || fits (size, userArea))
        return size;

    // Runs from 200 % down, so the first hit is the largest: a stored scale of 2 on a 1000 x 700
    // area ends at 950 x 390.
    for (int i = numMenuSizes - 1; i >= 0; --i)
    {
        const auto menuSize = sizeForScale (menuScale (i));
        if (isKeptByViewCheck (menuSize) && fits (menuSize, userArea))
            return menuSize;
    }
    return sizeForScale (juce::jmin (scale, menuScale (0)));
}

juce::Point<int> largestCornerSize (juce::Rectangle<int> userArea) noexcept
{
    const auto largest = largestSize();
    if (userArea.isEmpty())
        return largest;

    // The tallest height whose width still fits: height x ratio <= width, so its rounding does too.
    const int byWidth = (int) std::floor ((double) userArea.getWidth() / (double) aspectRatio);
    // The minimum is applied last and wins over a tiny display. A 1920 x 1040 area gives byWidth
    // 788, hence 1919 x 788.
    const int height = juce::jmax (smallestSize().y, juce::jmin (largest.y, userArea.getHeight(), byWidth));
    return { juce::jlimit (smallestSize().x, largest.x, widthForHeight (height)), height };
}
}
