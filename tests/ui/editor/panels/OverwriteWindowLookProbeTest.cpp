// The look harness's picture of the editor with Save pressed, at 100 % and 200 %: probes placed from the
// bounds the sheet names check the strip, the call-out and the dialog as they are drawn.
#include "tools/lookshot/LookShotSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include <map>

namespace
{
    struct Picture
    {
        juce::Image image;
        std::map<juce::String, juce::Rectangle<int>> cells;

        juce::Rectangle<int> cell (const juce::String& name) const
        {
            auto it = cells.find (name);
            if (it == cells.end())
                ADD_FAILURE() << "no cell " << name;
            return it == cells.end() ? juce::Rectangle<int>() : it->second;
        }
        juce::uint32 at (int x, int y) const { return image.getPixelAt (x, y).getARGB(); }
    };

    Picture render (float scale)
    {
        lookshot::ProcessorEnv env;
        Picture p;
        auto* c = lookshot::findCase ("menu-strip-overwrite");
        if (c == nullptr || ! c->renderSheet)
        {
            ADD_FAILURE() << "no case";
            return p;
        }
        const auto sheet = c->renderSheet (env, scale);
        p.image = sheet.image;
        for (auto& [state, r] : sheet.cells)
            p.cells[state] = r;
        return p;
    }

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

TEST (OverwriteWindowLookProbe, StripAndCallOutAtTwoScales)
{
    qvtest::ignoreXErrors();
    struct Case { float scale; int editorWidth, dialogWidth, dialogHeight; };
    for (auto c : { Case { 1.0f, 950, 218, 104 }, Case { 2.0f, 1900, 436, 208 } })
    {
        SCOPED_TRACE (c.scale);
        const auto p = render (c.scale);
        ASSERT_TRUE (p.image.isValid());
        EXPECT_EQ (p.image.getWidth(), c.editorWidth);

        // The strip: fill between Save As and Undo, the darker line along its bottom row, a button body.
        const auto strip = p.cell ("strip"), saveAs = p.cell ("saveas"), undo = p.cell ("undo"), save = p.cell ("save");
        const int gapX = (saveAs.getRight() + undo.getX()) / 2;
        EXPECT_EQ (p.at (gapX, strip.getY() + 2), 0xff5c8a70u);
        EXPECT_EQ (p.at (gapX, strip.getBottom() - 1), 0xff365141u);
        EXPECT_EQ (p.at (strip.getX() + 1, strip.getBottom() - 1), 0xff365141u);
        EXPECT_EQ (p.at (save.getX() + 1, save.getY() + 1), 0xff537d65u);
        EXPECT_GT (countNear (p, save, 0xffd4d4c8, 24), 4);   // "Save" in the light text colour
        EXPECT_EQ (p.at (p.cell ("maker-logo").getX() + 1, p.cell ("maker-logo").getY() + 1), 0xff5c8a70u);

        // The dialog below and right of Save, its own size, on the strip's green.
        const auto dialog = p.cell ("dialog"), box = p.cell ("box");
        EXPECT_EQ (dialog.getWidth(), c.dialogWidth);
        EXPECT_EQ (dialog.getHeight(), c.dialogHeight);
        EXPECT_GE (box.getY(), save.getBottom());
        EXPECT_TRUE (box.contains (dialog));
        EXPECT_EQ (p.at (dialog.getX() + 2, dialog.getY() + 2), 0xff5c8a70u);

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
            EXPECT_EQ (p.at (b.getX() + 1, b.getY() + 1), 0xffdcdcd0u) << name;
            EXPECT_GT (countNear (p, b, 0xff537d65, 24), b.getHeight()) << name;
        }
    }
}
