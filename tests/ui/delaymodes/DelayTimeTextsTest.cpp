#include "ui/delaymodes/DelayTimeTexts.h"
#include "CommaLocale.h"
#include <gtest/gtest.h>
#include <sstream>

using namespace DelayTimeTexts;

namespace
{
    struct FreeCase { int row; float v; const char* text; };

    // The SIMPLE rows at v = 0, 0.25, 0.5, 0.75, 1, and GRAIN's row at its ends.
    const FreeCase freeCases[] = {
        { 0, 0.0f, "30" },  { 0, 0.25f, "53.2" },  { 0, 0.5f, "94.7" },  { 0, 0.75f, "168.5" },  { 0, 1.0f, "300" },
        { 1, 0.0f, "100" }, { 1, 0.25f, "177.8" }, { 1, 0.5f, "316.2" }, { 1, 0.75f, "562.3" },  { 1, 1.0f, "1000" },
        { 2, 0.0f, "800" }, { 2, 0.25f, "1131.3" }, { 2, 0.5f, "1600" }, { 2, 0.75f, "2262.7" }, { 2, 1.0f, "3200" },
    };

    struct NameCase { float v; const char* name; };

    const NameCase names28[] = {
        { 1.0f, "4/1" },  { 0.99f, "4/1" },  { 0.9643f, "4/1" }, { 0.9642f, "2/1D" }, { 0.91f, "4/1T" },
        { 0.55f, "1/4" }, { 0.52f, "1/8D" }, { 0.5f, "1/4T" },   { 0.0f, "1/128" },   { 1.2f, "" },
    };

    const NameCase names16[] = { { 0.0f, "1/32" }, { 0.5f, "1/4T" }, { 1.0f, "1/1" }, { -0.1f, "" }, { 1.1f, "" } };

    void expectAllTexts()
    {
        for (const auto& c : freeCases)
        {
            const auto& r = TimeRangeTable::simple.row (c.row);
            EXPECT_EQ (freeTimeText (c.v, r.minSeconds, r.maxSeconds), c.text) << "row " << c.row << " v " << c.v;
        }
        for (const auto& c : names28)
            EXPECT_EQ (syncNoteName28 (c.v), c.name) << c.v;
        for (const auto& c : names16)
            EXPECT_EQ (syncNoteName16 (c.v), c.name) << c.v;
    }

    /** A name's note length in whole notes: "a/b" with D x 1.5 and T x 2/3. */
    double noteLength (const juce::String& name)
    {
        const auto fraction = name.upToFirstOccurrenceOf ("D", false, false).upToFirstOccurrenceOf ("T", false, false);
        double length = fraction.upToFirstOccurrenceOf ("/", false, false).getDoubleValue()
                        / fraction.fromFirstOccurrenceOf ("/", false, false).getDoubleValue();
        if (name.endsWithChar ('D')) length *= 1.5;
        if (name.endsWithChar ('T')) length *= 2.0 / 3.0;
        return length;
    }
}

TEST (DelayTimeTexts, FreeTimeAndNoteNames)
{
    expectAllTexts();

    const auto& grain = TimeRangeTable::grain.row (0);
    EXPECT_EQ (freeTimeText (0.0f, grain.minSeconds, grain.maxSeconds), "30.1");
    EXPECT_EQ (freeTimeText (1.0f, grain.minSeconds, grain.maxSeconds), "1000");
    EXPECT_FLOAT_EQ (freeTimeMillis (0.5f, 0.1f, 1.0f), 316.2f);
}

TEST (DelayTimeTexts, DisplayRowsAreNotTheEngineRows)
{
    // At the range ends the table's 0.0299 and 3.2001 read 30 and 3200; the engine's 0.03 and 3.2 would not.
    EXPECT_EQ (TimeRangeTable::simple.row (0).minSeconds, 0.0299f);
    EXPECT_EQ (TimeRangeTable::simple.row (2).maxSeconds, 3.2001f);
    EXPECT_EQ (freeTimeText (0.0f, 0.03f, 0.3f), "30.1");
    EXPECT_EQ (freeTimeText (1.0f, 0.8f, 3.2f), "3199.9");

    // Range indices outside the table read its nearest row.
    EXPECT_EQ (TimeRangeTable::simple.row (-1).minSeconds, 0.0299f);
    EXPECT_EQ (TimeRangeTable::simple.row (3).minSeconds, 0.8f);
    EXPECT_EQ (TimeRangeTable::grain.row (2).maxSeconds, 1.0f);
}

TEST (DelayTimeTexts, EveryNameIsTheEnginesNoteLength)
{
    // The engine's factors are 240 x whole notes; its triplets sit 0.1 % short.
    for (int i = 0; i < DelayTimeMath::numSyncSteps; ++i)
    {
        const juce::String name (syncNoteNames28[i]);
        const double expected = DelayTimeMath::syncNoteFactors[i] / 240.0;
        EXPECT_NEAR (noteLength (name), expected, (name.endsWithChar ('T') ? 1.01e-3 : 1e-7) * expected) << name;
    }

    // The 16 names are the 28's from 1/1 down to 1/32, so they share the engine's lengths.
    for (int i = 0; i < DelayTimeMath::numSyncSteps16; ++i)
    {
        EXPECT_STREQ (syncNoteNames16[i], syncNoteNames28[i + 6]);
        EXPECT_EQ (syncNoteName16 ((15.5f - (float) i) / 16.0f), syncNoteNames16[i]); // the middle of each step
    }
}

TEST (DelayTimeTexts, TextsIgnoreACommaLocale)
{
    const qvtest::ScopedCommaLocale comma;

    // The locale is really in force: the framework's float text now writes a comma.
    std::ostringstream plain;
    plain << 316.2;
    ASSERT_EQ (plain.str(), "316,2");
    EXPECT_EQ (juce::String (316.2f), "316,2");

    expectAllTexts();
    EXPECT_EQ (floatText (1131.3f), "1131.3");
    EXPECT_EQ (floatText (123456.7f), "123457");
}
