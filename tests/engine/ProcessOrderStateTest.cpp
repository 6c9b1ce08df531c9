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
        { "TB:2\t1\n3\r4 5 6 1 1", { 1, 0, 2, 3, 4, 5 } }, // tabs and line ends separate; extra tokens are ignored
        { "TB:1 ", { 0, 0, 2, 3, 4, 5 } },                 // a separator at the end leaves an empty last token
        { "TB:+3 -2 99999999999999999999 x", { 2, 0, 5, 0, 4, 5 } },  // signs; a huge number is the last item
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

// The parse reads a text once, front to back, and never further than the cap however long the text:
// a state's 300,000-character order held the message thread for minutes while each character was
// looked up again from the start of the text.
TEST (ProcessOrderState, ParseReadsNoFurtherThanTheCap)
{
    const auto repeated = [] (const char* s, int n) { return juce::String::repeatedString (s, n); };
    const struct { const char* what; juce::String text; ProcessOrderState::Order expected; } cases[] = {
        { "300,000 digits", "TB:" + repeated ("9", 299997), { 5, 1, 2, 3, 4, 5 } },
        { "300,000 blanks", "TB:" + repeated (" ", 299997), { 0, 0, 0, 0, 0, 0 } },
        { "six tokens of 50,000 characters", "TB:" + repeated (("2" + repeated ("x", 49999) + " ").toRawUTF8(), 6), { 1, 1, 2, 3, 4, 5 } },
        { "300,000 characters beyond ASCII", "TB:" + repeated ("\xc3\xa9", 299997), { 0, 1, 2, 3, 4, 5 } },
        { "six ids, then 300,000 characters", "TB:6 5 4 3 2 1 " + repeated ("x", 300000), { 5, 4, 3, 2, 1, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessOrderState::Order order { 0, 1, 2, 3, 4, 5 };
        const int read = ProcessOrderState::readToolbarText (c.text, order);
        EXPECT_LE (read, ProcessOrderState::maxTextBytes + 3);   // a character started within the cap ends it
        EXPECT_EQ (order, c.expected);
    }

    // A short text is read once, whole.
    ProcessOrderState::Order order {};
    EXPECT_EQ (ProcessOrderState::readToolbarText ("TB:2 1", order), 6);
}
