#include "ui/delaymodes/TimeDispTexts.h"
#include "CommaLocale.h"
#include <gtest/gtest.h>

namespace
{
    /** SIMPLE: left free at 0.5 in the medium range, linked, offset 0, PingPong off. */
    TimeDispState simpleBase()
    {
        TimeDispState s;
        s.timeLeft = 0.5f;
        s.rangeIndex = 1;
        return s;
    }

    juce::String right (const TimeDispState& s) { return TimeDispTexts::simple (s)[1]; }
}

TEST (TimeDispTexts, SimpleLinkedRightIsTheRightLinesTime)
{
    // The right line's time is the engine's left time scaled along the offset curve; PingPong leaves it.
    auto s = simpleBase();
    EXPECT_EQ (TimeDispTexts::simple (s), juce::StringArray ({ "316.2", "221.3" }));

    struct Case { float offset; const char* text; };
    for (const auto& c : { Case { 0.0f, "221.3" }, Case { 0.25f, "296.6" }, Case { 0.5f, "316.2" },
                           Case { 0.75f, "328" }, Case { 1.0f, "411" } })
        for (const bool pingPong : { false, true })
        {
            s.offset = c.offset;
            s.pingPong = pingPong;
            EXPECT_EQ (right (s), c.text) << c.offset << " " << pingPong;
        }

    // The right time of a linked pair ignores its own value and sync.
    s.timeRight = 0.0f;
    s.syncRight = true;
    EXPECT_EQ (right (s), "411");
}

TEST (TimeDispTexts, SimpleSyncAndUnlink)
{
    // Linked and synced: the right shows the left note while the offset ratio is exactly 1, otherwise the
    // right line's milliseconds at the tempo (4/1 at 120 bpm is held at 4 s).
    auto s = simpleBase();
    s.timeLeft = 1.0f;
    s.syncLeft = true;
    s.offset = 0.5f;
    s.pingPong = true;
    EXPECT_EQ (TimeDispTexts::simple (s), juce::StringArray ({ "4/1", "4/1" }));
    s.timeLeft = 0.55f;   // 1/4
    s.offset = 0.0f;
    EXPECT_EQ (TimeDispTexts::simple (s), juce::StringArray ({ "1/4", "350" }));
    EXPECT_EQ (TimeDispTexts::simple (s, TimeRangeTable::simple, 60.0f), juce::StringArray ({ "1/4", "700" }));

    // Unlinked: each side by its own rule, over the same range.
    s = simpleBase();
    s.unlinked = true;
    s.syncRight = true;
    s.timeRight = 0.0f;
    EXPECT_EQ (TimeDispTexts::simple (s), juce::StringArray ({ "316.2", "1/128" }));
    s.syncRight = false;
    s.timeRight = 1.0f;
    s.rangeIndex = 2;
    EXPECT_EQ (TimeDispTexts::simple (s), juce::StringArray ({ "1600", "3200" }));
    s.syncLeft = true;
    EXPECT_EQ (TimeDispTexts::simple (s)[0], "1/4T");

    // The range ends.
    s = simpleBase();
    s.rangeIndex = 0;
    s.timeLeft = 0.0f;
    EXPECT_EQ (TimeDispTexts::simple (s)[0], "30");
}

TEST (TimeDispTexts, DualColumnsAreIndependent)
{
    TimeDispState s;
    struct Case { int range; float v; const char* text; };
    const Case cases[] = { { 0, 0.0f, "30" },  { 0, 0.5f, "94.7" },  { 0, 1.0f, "300" },
                           { 1, 0.0f, "100" }, { 1, 0.5f, "316.2" }, { 1, 1.0f, "1000" },
                           { 2, 0.0f, "800" }, { 2, 0.5f, "1600" },  { 2, 1.0f, "3200" } };
    for (const auto& c : cases)
    {
        s.timeLeft = s.timeRight = c.v;
        s.rangeIndex = c.range;      // delay 1's range
        s.offset = (float) c.range;  // delay 2's range
        EXPECT_EQ (TimeDispTexts::dual (s), juce::StringArray ({ c.text, c.text })) << c.range << " " << c.v;
    }

    // The same value in two ranges, and a synced column beside a free one.
    s.timeLeft = s.timeRight = 0.5f;
    s.rangeIndex = 0;
    s.offset = 2.0f;
    EXPECT_EQ (TimeDispTexts::dual (s), juce::StringArray ({ "94.7", "1600" }));
    s.syncLeft = true;
    s.timeLeft = 1.0f;
    EXPECT_EQ (TimeDispTexts::dual (s), juce::StringArray ({ "4/1", "1600" }));
    s.syncLeft = false;
    s.syncRight = true;
    EXPECT_EQ (TimeDispTexts::dual (s), juce::StringArray ({ "300", "1/4T" }));
}

TEST (TimeDispTexts, GrainTimePitchAndLength)
{
    struct Case { float v; const char* free; const char* synced; };
    const Case times[] = { { 0.0f, "30.1", "1/32" }, { 0.25f, "72.1", nullptr }, { 0.5f, "173.2", "1/4T" },
                           { 0.75f, "416.1", nullptr }, { 1.0f, "1000", "1/1" } };
    for (const auto& c : times)
    {
        EXPECT_EQ (TimeDispTexts::grainTime (c.v, false), c.free) << c.v;
        if (c.synced != nullptr)
            EXPECT_EQ (TimeDispTexts::grainTime (c.v, true), c.synced) << c.v;
    }

    struct Text { float v; const char* text; };
    for (const auto& c : { Text { 0.0f, "0 st" }, Text { 0.5f, "+0 st" }, Text { 1.0f, "+1 st" }, Text { 0.7f, "+0 st" },
                           Text { -0.5f, "0 st" }, Text { -3.2f, "-3 st" } })
        EXPECT_EQ (TimeDispTexts::grainPitch (c.v), c.text) << c.v;

    for (const auto& c : { Text { 0.0f, "5 ms" }, Text { 0.5f, "52 ms" }, Text { 1.0f, "100 ms" } })
        EXPECT_EQ (TimeDispTexts::grainLength (c.v), c.text) << c.v;

    TimeDispState s;
    s.timeLeft = 0.5f;  // time
    s.syncLeft = true;
    s.timeRight = 1.0f; // tune
    s.offset = 0.5f;    // grain length
    EXPECT_EQ (TimeDispTexts::grain (s), juce::StringArray ({ "1/4T", "+1 st", "52 ms" }));
}

TEST (TimeDispTexts, GrooveBeatAndShuffle)
{
    struct Text { float v; const char* text; };
    for (const auto& c : { Text { 0.0f, "-100%" }, Text { 0.5f, "0%" }, Text { 1.0f, "+100%" },
                           Text { 0.504f, "+0%" },   // x = 0.8: the sign from x, the number from its truncation
                           Text { 0.498f, "0%" } })  // x = -0.4
        EXPECT_EQ (TimeDispTexts::grooveShuffle (c.v), c.text) << c.v;

    // BEAT is always a note name, whatever the sync toggles say.
    TimeDispState s;
    for (const auto& c : { Text { 0.0f, "1/32" }, Text { 1.0f, "1/1" } })
    {
        s.timeLeft = c.v;
        s.offset = 0.0f;
        EXPECT_EQ (TimeDispTexts::groove (s), juce::StringArray ({ c.text, "-100%" }));
    }
}

TEST (TimeDispTexts, PmStepTimes)
{
    const SharedRef<PmStepTimeTable> steps;
    struct Case { float step; float adj; int multiplier; const char* text; };
    const Case cases[] = {
        { 59.0f, 1.0f, 7, "3072ms" }, { 59.0f, 1.0f, 0, "256ms" }, { 59.0f, 0.0f, 0, "128ms" },
        { 1.0f, 1.0f, 0, "0ms" },     { 1.0f, 1.0f, 7, "6ms" },    { 1.0f, 0.0f, 7, "3ms" },
        { 7.0f, 0.5f, 3, "60ms" },    { 59.9f, 1.0f, 0, "256ms" },
        // Indices outside the tables read their nearest entries.
        { 75.0f, 1.0f, 0, "256ms" },  { -3.0f, 1.0f, 0, "0ms" },   { 1e30f, 1.0f, 0, "256ms" },
        { 59.0f, 1.0f, 9, "3072ms" }, { 59.0f, 1.0f, -2, "256ms" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TimeDispTexts::pmTime (c.step, c.adj, c.multiplier, *steps), c.text)
            << c.step << " " << c.adj << " x" << c.multiplier;

    // At x1 and ADJ 1 every step reads its table milliseconds, but step 1 (0.5 ms) reads 0.
    const char* const millis[] = { "0",  "0",  "1",  "2",  "3",  "5",  "7",  "10", "11", "13",
                                   "15", "17", "19", "20", "23", "25", "29", "30", "31", "35",
                                   "37", "40", "41", "43", "45", "47", "50", "53", "55", "59",
                                   "60", "61", "65", "67", "70", "71", "73", "75", "79", "80",
                                   "83", "85", "90", "95", "97", "100", "105", "110", "113", "115",
                                   "120", "125", "128", "135", "155", "175", "195", "215", "235", "256" };
    for (int i = 0; i < PmStepTimeTable::numSteps; ++i)
        EXPECT_EQ (TimeDispTexts::pmTime ((float) i, 1.0f, 0, *steps), juce::String (millis[i]) + "ms") << i;

    TimeDispState s;
    s.timeLeft = 59.0f;  // time A
    s.offset = 7.0f;     // time B
    s.timeRight = 0.5f;  // ADJ
    s.rangeIndex = 3;    // x8
    EXPECT_EQ (TimeDispTexts::pm (s, *steps), juce::StringArray ({ "1536ms", "60ms" }));
}

TEST (TimeDispTexts, PmStepTableIsOneSharedInstance)
{
    const int before = SharedObjectHolder<PmStepTimeTable>::getUseCount();
    {
        const SharedRef<PmStepTimeTable> a, b;
        EXPECT_EQ (&a.get(), &b.get());
        EXPECT_EQ (SharedObjectHolder<PmStepTimeTable>::getUseCount(), before + 2);
    }
    EXPECT_EQ (SharedObjectHolder<PmStepTimeTable>::getUseCount(), before);
}

TEST (TimeDispTexts, TextsIgnoreACommaLocale)
{
    const qvtest::ScopedCommaLocale comma;
    auto s = simpleBase();
    s.offset = 0.25f;
    EXPECT_EQ (TimeDispTexts::simple (s), juce::StringArray ({ "316.2", "296.6" }));
    EXPECT_EQ (TimeDispTexts::grainTime (0.25f, false), "72.1");
    const SharedRef<PmStepTimeTable> steps;
    EXPECT_EQ (TimeDispTexts::pmTime (59.0f, 1.0f, 7, *steps), "3072ms");
}
