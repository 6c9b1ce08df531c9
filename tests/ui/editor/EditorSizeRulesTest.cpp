// The editor's size arithmetic: menu sizes, the opening fit and the corner's largest size on a display.
#include "ui/editor/EditorSizeRules.h"
#include <gtest/gtest.h>

using namespace EditorSizeRules;

// The sixteen Resize sizes; all but 130 % keep 950:390 once rounded, so a host holding the editor to
// its aspect ratio leaves them as they are.
TEST (EditorSizeRules, MenuSizesAndWhichOfThemAreOnTheAspectRatio)
{
    const struct { int width, height; bool onRatio; } sizes[numMenuSizes] = {
        { 475, 195, true },   { 570, 234, true },   { 665, 273, true },   { 760, 312, true },
        { 855, 351, true },   { 950, 390, true },   { 1045, 429, true },  { 1140, 468, true },
        { 1235, 506, false }, { 1330, 546, true },  { 1425, 585, true },  { 1520, 624, true },
        { 1615, 663, true },  { 1710, 702, true },  { 1805, 741, true },  { 1900, 780, true },
    };
    for (int i = 0; i < numMenuSizes; ++i)
    {
        const auto size = sizeForScale (menuScale (i));
        EXPECT_EQ (size, juce::Point<int> (sizes[i].width, sizes[i].height)) << (i * 10 + 50) << " %";
        EXPECT_EQ (isOnAspectRatio (size), sizes[i].onRatio) << (i * 10 + 50) << " %";
    }
    EXPECT_EQ (smallestSize(), juce::Point<int> (380, 156));
    EXPECT_EQ (largestSize(), juce::Point<int> (7600, 3120));
    EXPECT_TRUE (isOnAspectRatio (largestSize()));
    EXPECT_TRUE (isOnAspectRatio (smallestSize()));
}

// A stored scale that fits opens at its own size (130 % included); one that does not is fitted to
// the largest menu size on the aspect ratio that fits, never to 130 %, which a host would trim.
TEST (EditorSizeRules, OpeningSizeIsTheStoredScaleOrTheLargestFittingMenuSize)
{
    const struct { float scale; juce::Rectangle<int> area; int width, height; } cases[] = {
        { 8.0f, { 0, 0, 1920, 1080 }, 1900, 780 },   // 200 %
        { 8.0f, { 0, 0, 1280, 720 }, 1140, 468 },    // 120 %: 130 % fits but is off the ratio
        { 8.0f, { 0, 0, 1366, 768 }, 1330, 546 },    // 140 %
        { 8.0f, { 0, 0, 1024, 600 }, 950, 390 },     // 100 %
        { 8.0f, { 0, 0, 640, 480 }, 570, 234 },      // 60 %
        { 1.3f, { 0, 0, 1920, 1080 }, 1235, 506 },   // fits: the stored scale's own size
        { 1.3f, { 50, 20, 1000, 600 }, 950, 390 },   // 110 % is 1045 wide
        { 2.0f, { 0, 0, 1400, 560 }, 1330, 546 },    // 140 %
        { 2.0f, { 0, 0, 1400, 520 }, 1140, 468 },    // 140 % is 546 high, 130 % is off the ratio
        { 2.0f, { 0, 0, 400, 200 }, 475, 195 },      // nothing fits: 50 %
        { 0.4f, { 0, 0, 300, 100 }, 380, 156 },      // nothing fits: a stored scale below 50 % is smaller
        { 8.0f, {}, 7600, 3120 },                    // no display: no limit
    };
    for (const auto& c : cases)
        EXPECT_EQ (openingSize (c.scale, c.area), juce::Point<int> (c.width, c.height)) << c.scale << " on " << c.area.toString();
}

// The corner's largest size: the largest 950:390 size that fits the display's user area, within
// 380 x 156 .. 7600 x 3120.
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
        EXPECT_TRUE (isOnAspectRatio (size)) << c.area.toString();
    }
}
