// The look harness's picture of the editor with Save pressed, at 100 % and 200 %: probes placed from the
// bounds the sheet names check the strip, the call-out and the dialog as they are drawn.
#include "support/LookPicture.h"
#include "tests/ui/editor/EditorTestSupport.h"

namespace
{
    using Picture = qvtest::LookPicture;

    bool near (juce::Colour a, juce::uint32 b, int tolerance)
    {
        const juce::Colour c (b);
        return std::abs (a.getRed() - c.getRed()) <= tolerance && std::abs (a.getGreen() - c.getGreen()) <= tolerance
            && std::abs (a.getBlue() - c.getBlue()) <= tolerance;
    }

    int countNear (const Picture& p, juce::Rectangle<int> area, juce::uint32 colour, int tolerance)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += near (p.image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
        return n;
    }
}

TEST (OverwriteLookProbeWindow, StripAndCallOutAtTwoScales)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (1900, 780);   // the editor at 200 %
    qvtest::ignoreXErrors();
    struct Case { float scale; int editorWidth, dialogWidth, dialogHeight; };
    for (auto c : { Case { 1.0f, 950, 218, 104 }, Case { 2.0f, 1900, 436, 208 } })
    {
        SCOPED_TRACE (c.scale);
        const auto p = qvtest::renderLookCase ("menu-strip-overwrite", c.scale);
        ASSERT_TRUE (p.image.isValid());
        EXPECT_EQ (p.image.getWidth(), c.editorWidth);

        // The strip: fill between Save As and Undo, the darker line along its bottom row, a button body.
        const auto strip = p.cell ("strip"), saveAs = p.cell ("saveas"), undo = p.cell ("undo"), save = p.cell ("save");
        const int gapX = (saveAs.getRight() + undo.getX()) / 2;
        EXPECT_EQ (p.argb (gapX, strip.getY() + 2), 0xff5c8a70u);
        EXPECT_EQ (p.argb (gapX, strip.getBottom() - 1), 0xff365141u);
        EXPECT_EQ (p.argb (strip.getX() + 1, strip.getBottom() - 1), 0xff365141u);
        EXPECT_EQ (p.argb (save.getX() + 1, save.getY() + 1), 0xff537d65u);
        EXPECT_GT (countNear (p, save, 0xffd4d4c8, 24), 4);   // "Save" in the light text colour
        EXPECT_EQ (p.argb (p.cell ("maker-logo").getX() + 1, p.cell ("maker-logo").getY() + 1), 0xff5c8a70u);

        // The dialog below and right of Save, its own size, on the strip's green.
        const auto dialog = p.cell ("dialog"), box = p.cell ("box");
        EXPECT_EQ (dialog.getWidth(), c.dialogWidth);
        EXPECT_EQ (dialog.getHeight(), c.dialogHeight);
        EXPECT_GE (box.getY(), save.getBottom());
        EXPECT_TRUE (box.contains (dialog));
        EXPECT_EQ (p.argb (dialog.getX() + 2, dialog.getY() + 2), 0xff5c8a70u);

        // The box: its outline colour between its edge and the dialog.
        const int midY = dialog.getCentreY();
        bool outline = false;
        for (int x = box.getX(); x < dialog.getX(); ++x)
            outline = outline || near (p.image.getPixelAt (x, midY), 0xffc7c7bb, 12);
        EXPECT_TRUE (outline);

        // The question in light text inside its area; the buttons' light bodies with green text.
        const auto message = p.cell ("message");
        EXPECT_GT (countNear (p, message, 0xffdbdbce, 24), message.getHeight() * 4);
        EXPECT_EQ (countNear (p, message.withY (message.getY() - message.getHeight()), 0xffdbdbce, 24), 0);
        for (auto name : { "overwrite", "saveasnew" })
        {
            const auto b = p.cell (name);
            EXPECT_EQ (p.argb (b.getX() + 1, b.getY() + 1), 0xffdcdcd0u) << name;
            EXPECT_GT (countNear (p, b, 0xff537d65, 24), b.getHeight()) << name;
        }
    }
}
