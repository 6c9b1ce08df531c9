#include "engine/params/ProcessOrderState.h"
#include <gtest/gtest.h>

TEST (ProcessOrderState, ToolbarTextParsing)
{
    struct Case { const char* text; ProcessOrderState::Order expected; };
    const Case cases[] = {
        { "TB:6 5 4 3 2 1", { 5, 4, 3, 2, 1, 0 } },
        { "TB:9 0 x 1 2 3", { 5, 0, 0, 0, 1, 2 } },
        { "XY:2 1 3 4 5 6", { 1, 0, 2, 3, 4, 5 } },      // the first three characters are dropped whatever they are
        { "TB:1  2 3 4 5 6", { 0, 0, 1, 2, 3, 4 } },     // two blanks make an empty token: item 0
        { "TB:2\t1\n3\r4 5 6 1 1", { 1, 0, 2, 3, 4, 5 } } // tabs and line ends separate; extra tokens are ignored
    };
    for (const auto& c : cases)
    {
        ProcessOrderState s;
        s.setFromToolbarText (c.text);
        EXPECT_EQ (s.getPendingOrder(), c.expected) << c.text;
        EXPECT_EQ (s.getToolbarText(), juce::String (c.text));
        EXPECT_TRUE (s.isChanged());
        EXPECT_EQ (s.getCurrentOrder(), (ProcessOrderState::Order { 0, 1, 2, 3, 4, 5 }));
    }
}

TEST (ProcessOrderState, ShortTextKeepsTheRestAndSetOrderCopies)
{
    ProcessOrderState s;
    s.setFromToolbarText ("TB:6 5 4 3 2 1");
    s.setFromToolbarText ("TB:2");
    EXPECT_EQ (s.getPendingOrder(), (ProcessOrderState::Order { 1, 4, 3, 2, 1, 0 }));

    const int order[6] = { 3, 2, 1, 0, 5, 4 };
    s.setOrder (order, "TB:4 3 2 1 6 5");
    EXPECT_EQ (s.getPendingOrder(), (ProcessOrderState::Order { 3, 2, 1, 0, 5, 4 }));
    EXPECT_EQ (s.getToolbarText(), "TB:4 3 2 1 6 5");
}
