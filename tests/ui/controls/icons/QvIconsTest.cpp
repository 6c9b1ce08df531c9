/*
 * Checks the icon table, the lookup by name, the outlines that loading returns and how they are
 * filled into a rectangle. Two of the tests walk the whole table, so a new entry is covered
 * without an edit here, while the other pins names that must exist and the answers for unknown
 * ones. Filling is judged by reading pixels back from an off-screen image, so no window is needed.
 */
#include "ui/controls/icons/QvIcons.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>

TEST (QvIcons, EveryEntryLoadsToAFiniteNonEmptyOutline)
{
    std::set<std::string> names;
    for (auto& e : QvIcons::Table{})
    {
        EXPECT_TRUE (names.insert (e.name).second) << "duplicate icon " << e.name;
        // Compares addresses, not contents: find must return the very entry the loop sees, so
        // entries have to be shared between Table objects and not copied into each.
        EXPECT_EQ (QvIcons::find (e.name), &e);

        const auto p = QvIcons::load (e.name);
        const auto b = p.getBounds();
        EXPECT_FALSE (p.isEmpty()) << e.name;
        EXPECT_GT (b.getWidth(), 0.0f) << e.name;
        EXPECT_GT (b.getHeight(), 0.0f) << e.name;
        EXPECT_TRUE (std::isfinite (b.getRight()) && std::isfinite (b.getBottom())) << e.name;
    }
}

TEST (QvIcons, TheLooksIconsArePresentAndUnknownNamesGiveNothing)
{
    for (auto* name : { "eraser", "metronome", "paddle", "brokenLink", "plug", "power", "chevronLeft",
                        "chevronRight", "undo", "redo", "menuBars", "padlockClosed", "padlockOpen", "die", "info", "tape" })
        EXPECT_NE (QvIcons::find (name), nullptr) << name;

    EXPECT_EQ (QvIcons::find ("Eraser"), nullptr); // names are case-sensitive
    EXPECT_EQ (QvIcons::find (""), nullptr);
    EXPECT_TRUE (QvIcons::load ("nothing").isEmpty());

    // Filling an unknown icon or into an empty rectangle draws nothing.
    juce::Image img (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (img);
    g.setColour (juce::Colours::white);
    QvIcons::fillIn (g, "nothing", { 0, 0, 20, 20 });
    // The name is valid here and the width is zero, so this covers the empty rectangle apart from
    // the unknown name.
    QvIcons::fillIn (g, "die", { 5, 5, 0, 10 });
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ (img.getPixelAt (x, y).getAlpha(), 0);
}

TEST (QvIcons, FillInKeepsProportionsAndCentresInAWideRectangle)
{
    for (auto& e : QvIcons::Table{})
    {
        juce::Image img (juce::Image::ARGB, 160, 40, true);
        {
            juce::Graphics g (img);
            g.setColour (juce::Colours::white);
            QvIcons::fillIn (g, e.name, { 0.0f, 0.0f, 160.0f, 40.0f });
        }

        // The limits start inverted, so an icon that draws nothing gives a width of -1 - 160 + 1 =
        // -160 and fails below.
        int left = 160, right = -1, top = 40, bottom = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 160; ++x)
                if (img.getPixelAt (x, y).getAlpha() > 0)
                {
                    left = std::min (left, x); right = std::max (right, x);
                    top = std::min (top, y); bottom = std::max (bottom, y);
                }

        const auto b = QvIcons::load (e.name).getBounds();
        const float expectedWidth = 40.0f * b.getWidth() / b.getHeight();
        // The height sets the scale only while the icon is at most four times as wide as high; a
        // wider one would need another expectation.
        ASSERT_LE (expectedWidth, 160.0f) << e.name;
        EXPECT_NEAR (right - left + 1, expectedWidth, 2.0f) << e.name;     // not stretched
        EXPECT_NEAR (left, 159 - right, 2) << e.name;                        // centred
        EXPECT_NEAR (bottom - top + 1, 40, 2) << e.name;                     // fills the height
    }
}
