// The label looks, probed on the harness's own cells.

#include "tests/ui/controls/looks/LookSheet.h"
#include "tools/lookshot/cases/LabelCaseColours.h"
#include "ui/controls/icons/QvIcons.h"
#include "ui/controls/looks/labels/QvCLAF_EqLabel.h"
#include "ui/controls/looks/labels/QvCLAF_TooltipLabel.h"

using namespace lookshot::labelcases;
using qvtest::CaseSheet;

namespace
{
    // The case header's own colour constants wrapped as juce::Colour, so the probes below follow
    // the cells if those values change.
    const juce::Colour bg (background), ink (text);

    struct LabelLooks : ::testing::Test
    {
        // Built before each test body and destroyed after it, so it outlives the sheets and labels
        // a test creates.
        qvtest::RootLookScope rootLook;
    };

    // The bounds become float before the centre is taken: ink over columns 3 to 9 has x 3 and
    // width 7, so its centre is 6.5, where integer halving would give 6.
    float inkCentreX (const juce::Image& img) { return qvtest::inkBounds (img, bg).toFloat().getCentreX(); }
}

// Only the centred cell is measured. The left and right cells are compared with it as whole
// pictures, so they inherit both of its checks.
TEST_F (LabelLooks, TitlesAreCentredWhateverTheirJustification)
{
    struct Title { const char* caseName; const char* text; };
    for (auto t : { Title { "label-panel", "AMP" }, Title { "label-sec2", "RND" }, Title { "label-rndunit", "EQ" } })
    {
        CaseSheet sheet (t.caseName);
        const auto centred = sheet.snap (cellName (t.text, "centred"));
        EXPECT_NEAR (inkCentreX (centred), centred.getWidth() / 2.0f, 1.5f) << t.caseName;
        // Ink is measured against bg, so a look that filled its cell with another colour would
        // count as ink everywhere and pass as centred. The corner pixel rules that out.
        EXPECT_EQ (centred.getPixelAt (0, 0), bg) << t.caseName;
        for (auto* j : { "left", "right" })
            EXPECT_TRUE (qvtest::sameImage (sheet.snap (cellName (t.text, j)), centred)) << t.caseName << " " << j;
    }
}

TEST_F (LabelLooks, CaptionsFollowTheLabelsJustification)
{
    for (auto* caseName : { "label-delaymodesec", "label-logo" })
    {
        CaseSheet sheet (caseName);
        // The cell name has to be built from a text that the sheet holds, and the two cases use
        // different ones.
        const auto text = juce::String (caseName) == "label-logo" ? "free" : "Time";
        const auto left = qvtest::inkBounds (sheet.snap (cellName (text, "left")), bg);
        const auto right = qvtest::inkBounds (sheet.snap (cellName (text, "right")), bg);
        const int w = sheet.cell (cellName (text, "left")).getWidth();
        EXPECT_LT (left.getX(), 4) << caseName;
        // getRight() lies one past the last inked column: in a label 60 wide it must be at least
        // 57, which puts ink in column 56 or later.
        EXPECT_GT (right.getRight(), w - 4) << caseName;
    }
}

TEST_F (LabelLooks, TextTakesTheTextColourOnTheBackground)
{
    for (auto [caseName, text] : { std::pair { "label-panel", "DUCKER" }, std::pair { "label-delaymodesec", "Feedback" },
                                   std::pair { "label-logo", "QV-Tessel" }, std::pair { "label-rndunit", "Delay" } })
    {
        CaseSheet sheet (caseName);
        const auto img = sheet.snap (cellName (text, "centred"));
        EXPECT_EQ (img.getPixelAt (0, 0), bg) << caseName;
        // Exact equality needs a pixel wholly covered by the text, since an antialiased edge would
        // only give a blend of ink and background.
        EXPECT_EQ (qvtest::strongestInk (img, bg), ink) << caseName;
    }
}

TEST_F (LabelLooks, TimeDisplayShowsThePanelBehindIt)
{
    CaseSheet sheet ("label-timedisp");
    for (auto* j : { "left", "centred", "right" })
    {
        const auto img = sheet.snap (cellName ("350.0 ms", j));
        // The qualified name is needed: a plain panel in its own initialiser would mean the
        // variable being declared, not the constant.
        const juce::Colour panel (lookshot::labelcases::panel);
        EXPECT_EQ (img.getPixelAt (5, 5), panel) << j;                                  // inside the label
        // The opposite corner, as far in as (5, 5): in an image 60 wide x is 54, five columns
        // before the last.
        EXPECT_EQ (img.getPixelAt (img.getWidth() - 6, img.getHeight() - 6), panel) << j;
        EXPECT_EQ (qvtest::strongestInk (img, panel), ink) << j;
    }
}

TEST_F (LabelLooks, HelpLineUsesWholePointHeightsAndTranslucentText)
{
    CaseSheet sheet ("label-tooltip");
    const juce::String tip ("Delay Time: the time between echoes");
    // Draws the picture the label must equal: the same bounds less a pixel on each side, moved up
    // by lift without being resized, with the font size left to the caller.
    auto drawnAt = [&] (juce::Label& l, float points, int lift)
    {
        juce::Image img (juce::Image::ARGB, l.getWidth(), l.getHeight(), true);
        juce::Graphics g (img);
        g.fillAll (bg);
        g.setColour (ink.withAlpha ((juce::uint8) 0xcc));
        g.setFont (juce::Font ("Medium", 1.0f, juce::Font::bold).withPointHeight (points));
        // One line at most, which may be squeezed to a tenth of its width before it is cut short.
        // The label must fit its text the same way for the pictures to match.
        g.drawFittedText (tip, l.getLocalBounds().reduced (1).translated (0, -lift), l.getJustificationType(), 1, 0.1f);
        return img;
    };

    // At 22 pixels a help text's g would lose its lowest row: every text, this one too, sits a pixel higher.
    for (auto [height, points, unrounded, lift] : { std::tuple { 18, 14.0f, 14.4f, 0 }, std::tuple { 20, 16.0f, 16.0f, 0 },
                                                    std::tuple { 22, 18.0f, 17.6f, 1 } })
    {
        auto& l = sheet.cellAs<juce::Label> (cellName (tip, "left-h" + juce::String (height)));
        const auto img = CaseSheet::snapshot (l);
        EXPECT_TRUE (qvtest::sameImage (img, drawnAt (l, points, lift))) << "height " << height;
        // The unrounded size is 0.8 of the height: 18 gives 14.4, drawn at 14, and 22 gives 17.6,
        // drawn at 18. At 20 both sizes are 16, so the pictures would be equal and this check is
        // skipped.
        if (points != unrounded)
            EXPECT_FALSE (qvtest::sameImage (img, drawnAt (l, unrounded, lift))) << "height " << height;
        // Alpha 0xcc is 204 of 255, or 0.8. The distance of 1 leaves room for rounding in the
        // blend.
        EXPECT_LE (qvtest::colourDistance (qvtest::strongestInk (img, bg), bg.overlaidWith (ink.withAlpha ((juce::uint8) 0xcc))), 1);
        EXPECT_GE (qvtest::inkBounds (img, bg).getX(), 1) << "height " << height; // left-justified in the inset
    }
}

TEST_F (LabelLooks, HelpLineGivesItsEditorTheLabelsOwnFont)
{
    QvCLAF_TooltipLabel look;
    juce::Label label;
    // Differs from the help line's own bold "Medium" in name, size and style, so a look that
    // returned its drawing font would fail.
    label.setFont (juce::Font ("Bold", 23.0f, juce::Font::italic));
    const auto f = look.getLabelFont (label);
    EXPECT_EQ (f, label.getFont());
}

TEST_F (LabelLooks, IconLabelsDrawOnlyTheirIconInsideTheInset)
{
    CaseSheet info ("label-infosvg");
    const auto withText = info.snap (cellName ("i", "left"));
    EXPECT_TRUE (qvtest::sameImage (withText, info.snap (cellName ("", "right")))) << "the text is never drawn";
    const auto infoInk = qvtest::inkBounds (withText, bg);
    EXPECT_TRUE (juce::Rectangle<int> (1, 1, 22, 22).contains (infoInk)) << infoInk.toString();
    // Containment alone would also pass for a tiny icon, so the ink must span more than 18 of the
    // 22 rows as well.
    EXPECT_GT (infoInk.getHeight(), 18);
    EXPECT_LE (qvtest::colourDistance (qvtest::strongestInk (withText, bg), bg.overlaidWith (ink.withAlpha ((juce::uint8) 0xcc))), 1);

    CaseSheet icon ("label-icon");
    const auto tape = icon.snap (cellName ("Tape", "centred"));
    const auto tapeInk = qvtest::inkBounds (tape, bg);
    EXPECT_TRUE (juce::Rectangle<int> (1, 1, 38, 28).contains (tapeInk)) << tapeInk.toString();
    EXPECT_EQ (qvtest::strongestInk (tape, bg), ink);
    // For "Disc" neither an icon nor the text itself is drawn: the cell stays blank.
    EXPECT_TRUE (qvtest::inkBounds (icon.snap (cellName ("Disc", "centred")), bg, 0).isEmpty());
}

TEST_F (LabelLooks, EqSymbolsStayInTheirRectanglesWithTheHighForkOnTheRight)
{
    CaseSheet sheet ("label-eq");
    auto& low = sheet.cellAs<juce::Label> (cellName ("low", "centred"));
    const float w = (float) low.getWidth(), h = (float) low.getHeight();
    // In a cell of 100 by 50 this runs from 13 to 87 across and from 11.5 to 38.5 down.
    const auto inset = juce::Rectangle<float> (0.13f * w, 0.23f * h, 0.74f * w, h - 0.46f * h);
    // The stroke is 2 wide: one pixel either side of the stretched outline, and a little more at mitred joints.
    const auto allowed = inset.expanded (2.0f).getSmallestIntegerContainer();

    // Rows with ink in a column: 1 where the level line runs, 2 where the shelves fork.
    auto bandsInColumn = [&] (const juce::Image& img, int x)
    {
        // Cut out one pixel wide, so a row counts as ink just when that single pixel does.
        auto column = img.getClippedImage ({ x, 0, 1, img.getHeight() });
        return qvtest::inkRowBands (column, bg);
    };

    for (auto* text : { "low", "high" })
    {
        const auto img = sheet.snap (cellName (text, "centred"));
        const auto box = qvtest::inkBounds (img, bg);
        EXPECT_TRUE (allowed.contains (box)) << text << " " << box.toString() << " outside " << allowed.toString();
        // With allowed as the upper limit, this is the lower one: the outline must be stretched to
        // the full width, not merely fit inside.
        EXPECT_GE (box.getWidth(), (int) inset.getWidth()) << text;
        EXPECT_EQ (qvtest::strongestInk (img, bg), ink) << text;

        // A tenth of the way in from each end, clear of the line ends: for a width of 100 the
        // columns are 20 and 79.
        const int leftX = (int) (inset.getX() + 0.1f * inset.getWidth());
        const int rightX = (int) (inset.getRight() - 0.1f * inset.getWidth());
        const bool forkOnRight = juce::String (text) == "high";
        EXPECT_EQ (bandsInColumn (img, leftX), forkOnRight ? 1 : 2) << text;
        EXPECT_EQ (bandsInColumn (img, rightX), forkOnRight ? 2 : 1) << text;
    }

    // The bell is stretched over the whole label: its level line runs through the middle from edge to edge.
    // The outline's bounds include the curves' control points (-16.5 and 46.5 around the level line at 15),
    // so peak and dip reach a quarter of the height above and below the middle.
    const auto mid = sheet.snap (cellName ("mid", "centred"));
    const auto midBox = qvtest::inkBounds (mid, bg);
    EXPECT_EQ (midBox.getX(), 0);
    EXPECT_EQ (midBox.getRight(), mid.getWidth());
    EXPECT_NEAR (midBox.toFloat().getCentreY(), mid.getHeight() / 2.0f, 1.0f);
    // A quarter above and a quarter below make half the height, and the stroke adds its 2 pixels:
    // a label 40 high gives about 22.
    EXPECT_NEAR (midBox.getHeight(), mid.getHeight() / 2.0f + 2.0f, 1.5f);
    EXPECT_EQ (bandsInColumn (mid, 1), 1);
    // At the edge the curves have joined the level line, so there is one band. In the middle peak
    // and dip stand apart and make two.
    EXPECT_EQ (bandsInColumn (mid, mid.getWidth() / 2), 2);

    EXPECT_TRUE (qvtest::inkBounds (sheet.snap (cellName ("band", "centred")), bg, 0).isEmpty());
}
