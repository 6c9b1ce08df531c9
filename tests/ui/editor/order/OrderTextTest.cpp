#include "ui/editor/order/OrderText.h"
#include <gtest/gtest.h>

namespace
{
    juce::String joined (const ProcessOrderState::Order& order)
    {
        juce::StringArray s;
        for (auto i : order)
            s.add (juce::String (i));
        return s.joinIntoString (" ");
    }
}

// Six entries whatever the text holds: missing ones keep their place, every value is clamped.
TEST (OrderText, ParseFillsSixClampedEntries)
{
    const struct { const char* text; const char* order; } cases[] = {
        { "TB:1 2 3 4 5 6",            "0 1 2 3 4 5" },
        { "TB:2 1 3 4 5 6",            "1 0 2 3 4 5" },
        { "TB:6 5 4 3 2 1",            "5 4 3 2 1 0" },
        { "TB:9 1 1 1 1 1 1 1 1",      "5 0 0 0 0 0" },   // at most six tokens, clamped
        { "TB:3",                      "2 1 2 3 4 5" },   // missing entries: their default index
        { "TB:",                       "0 1 2 3 4 5" },
        { "",                          "0 1 2 3 4 5" },
        { "TB:6\t5\n4\r3  2   1",      "5 4 3 2 1 0" },   // any separator; empty tokens dropped
        { "TB:-4 +3 0 x 7 6",          "0 2 0 0 5 5" },   // sign, no digits -> 0, below and above the range
        { "TB:3x 99999999999999999999 -99999999999999999999", "2 5 0 3 4 5" },   // leading digits; no overflow
        { "XX:6 5",                    "5 4 2 3 4 5" },   // the prefix is not checked here
    };

    for (auto& c : cases)
        EXPECT_EQ (joined (OrderText::parse (c.text)), c.order) << c.text;
}

// The toolbar never gets more than six ids from a stored order; other texts pass untouched.
TEST (OrderText, ToolbarTextKeepsAtMostSixTokens)
{
    const struct { const char* text; const char* limited; } cases[] = {
        { "TB:1 2 3 4 5 6",            "TB:1 2 3 4 5 6" },
        { "TB:9 1 1 1 1 1 1 1 1",      "TB:9 1 1 1 1 1" },
        { "TB:1  2 3 4 5 6 7",         "TB:1 2 3 4 5 6" },
        { "TB:2 1",                    "TB:2 1" },
        { "1 2 3 4 5 6 7 8",           "1 2 3 4 5 6 7 8" },   // no prefix: the toolbar rejects it anyway
    };

    for (auto& c : cases)
        EXPECT_EQ (OrderText::limitedForToolbar (c.text), c.limited) << c.text;
}
