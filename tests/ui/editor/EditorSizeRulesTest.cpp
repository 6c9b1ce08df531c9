// The editor's size arithmetic: menu sizes, the opening fit and the corner's largest size on a display.
#include "ui/editor/EditorSizeRules.h"
#include <gtest/gtest.h>

using namespace EditorSizeRules;

// The sixteen Resize sizes and what the plug-in's VST3 view makes of each when a host checks it
// against the aspect ratio (measured through JUCE's hosting in the host tests).
TEST (EditorSizeRules, MenuSizesAndTheSizeTheViewCheckGivesThem)
{
    const struct { int width, height, checkedWidth, checkedHeight; } sizes[numMenuSizes] = {
        { 475, 195, 475, 195 },     { 570, 234, 570, 235 },     { 665, 273, 665, 273 },     { 760, 312, 760, 312 },
        { 855, 351, 855, 351 },     { 950, 390, 950, 390 },     { 1045, 429, 1045, 429 },   { 1140, 468, 1140, 469 },
        { 1235, 506, 1233, 506 },   { 1330, 546, 1330, 546 },   { 1425, 585, 1425, 585 },   { 1520, 624, 1520, 624 },
        { 1615, 663, 1615, 663 },   { 1710, 702, 1710, 702 },   { 1805, 741, 1805, 741 },   { 1900, 780, 1900, 780 },
    };
    for (int i = 0; i < numMenuSizes; ++i)
    {
        const auto size = sizeForScale (menuScale (i));
        const juce::Point<int> checked (sizes[i].checkedWidth, sizes[i].checkedHeight);
        EXPECT_EQ (size, juce::Point<int> (sizes[i].width, sizes[i].height)) << (i * 10 + 50) << " %";
        EXPECT_EQ (viewCheckedSize (size), checked) << (i * 10 + 50) << " %";
        EXPECT_EQ (isKeptByViewCheck (size), size == checked) << (i * 10 + 50) << " %";
    }
    EXPECT_EQ (smallestSize(), juce::Point<int> (380, 156));
    EXPECT_EQ (largestSize(), juce::Point<int> (7600, 3120));
}

// A stored scale that fits opens at its own size (130 % included); one that does not is fitted to
// the largest menu size that fits and that no host trims (never 60 %, 120 % or 130 %).
TEST (EditorSizeRules, OpeningSizeIsTheStoredScaleOrTheLargestFittingMenuSize)
{
    const struct { float scale; juce::Rectangle<int> area; int width, height; } cases[] = {
        { 8.0f, { 0, 0, 1920, 1080 }, 1900, 780 },   // 200 %
        { 8.0f, { 0, 0, 1280, 720 }, 1045, 429 },    // 110 %: 130 % and 120 % fit but are trimmed
        { 8.0f, { 0, 0, 1366, 768 }, 1330, 546 },    // 140 %
        { 8.0f, { 0, 0, 1024, 600 }, 950, 390 },     // 100 %
        { 8.0f, { 0, 0, 640, 480 }, 475, 195 },      // 50 %: 60 % fits but is trimmed
        { 8.0f, { 0, 0, 800, 600 }, 760, 312 },      // 80 %
        { 1.3f, { 0, 0, 1920, 1080 }, 1235, 506 },   // fits: the stored scale's own size
        { 1.3f, { 50, 20, 1000, 600 }, 950, 390 },   // 110 % is 1045 wide
        { 2.0f, { 0, 0, 1400, 560 }, 1330, 546 },    // 140 %
        { 2.0f, { 0, 0, 1400, 520 }, 1045, 429 },    // 140 % is 546 high
        { 2.0f, { 0, 0, 400, 200 }, 475, 195 },      // nothing fits: 50 %
        { 0.4f, { 0, 0, 300, 100 }, 380, 156 },      // nothing fits: a stored scale below 50 % is smaller
        { 8.0f, {}, 7600, 3120 },                    // no display: no limit
    };
    for (const auto& c : cases)
        EXPECT_EQ (openingSize (c.scale, c.area), juce::Point<int> (c.width, c.height)) << c.scale << " on " << c.area.toString();
}

// The corner's largest size: the largest 950:390 size that fits the display's user area, within
// 380 x 156 .. 7600 x 3120; its width is its height times the ratio, rounded, as the corner makes it.
TEST (EditorSizeRules, LargestCornerSizeFitsTheDisplay)
{
    const struct { juce::Rectangle<int> area; int width, height; } cases[] = {
        { { 0, 0, 2400, 1400 }, 2399, 985 },   // the width limits
        { { 0, 0, 1920, 1080 }, 1919, 788 },
        { { 0, 0, 1280, 720 }, 1279, 525 },
        { { 100, 50, 1200, 400 }, 974, 400 },  // the height limits
        { { 0, 0, 9000, 4000 }, 7600, 3120 },  // the largest size there is
        { { 0, 0, 300, 100 }, 380, 156 },      // never below the smallest
        { {}, 7600, 3120 },                    // no display
    };
    for (const auto& c : cases)
    {
        const auto size = largestCornerSize (c.area);
        EXPECT_EQ (size, juce::Point<int> (c.width, c.height)) << c.area.toString();
        EXPECT_EQ (size.x, juce::roundToInt (size.y * 950.0 / 390.0)) << c.area.toString();
    }
}
