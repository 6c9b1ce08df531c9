// The button looks, probed on the harness's own cells.

#include "tests/ui/controls/looks/LookSheet.h"
#include "tools/lookshot/cases/ButtonCaseColours.h"
#include "tools/lookshot/cases/LookedComponent.h"
#include "ui/controls/looks/buttons/QvCLAF_SvgButton.h"
#include "ui/controls/icons/QvIcons.h"
#include "ui/controls/looks/QvLookText.h"

using namespace lookshot::buttoncases;
using qvtest::CaseSheet;

namespace
{
    const juce::Colour body (buttonColour), bodyOn (buttonOnColour), textOff (textOffColour), textOn (textOnColour);

    // Hover and pressed default to false, so a call spells out only the states it varies. The
    // result must name an existing cell of the sheet.
    juce::String state (const juce::String& text, bool on, bool enabled, bool hover = false, bool down = false)
    {
        return cellName (text, on, enabled, hover, down);
    }

    struct ButtonLooks : ::testing::Test
    {
        qvtest::RootLookScope rootLook;
    };

    /** A fill probe: the pixel's expected colour in each state of a look. */
    struct FillProbe
    {
        const char* caseName;
        const char* text;
        juce::Point<int> at;
        // A lambda that ignores an argument claims that the look does not react to that state; the
        // test still runs through all the combinations.
        std::function<juce::Colour (bool on, bool enabled, bool highlighted, bool down)> expected;
    };

    // The probe points lie on background, away from icon and text. "button-fbinv" is probed twice:
    // its corner stays plain in every state, while the inside gains a faint tint of the on text
    // colour when toggled on.
    const FillProbe fillProbes[] = {
        { "button-delaymode", "SIMPLE", { 2, 2 }, [] (bool on, bool, bool, bool) { return on ? bodyOn : body; } },
        { "button-delaybufclear", "-", { 1, 1 }, [] (bool, bool, bool, bool) { return body; } },
        { "button-fbinv", "Inv", { 0, 0 }, [] (bool, bool, bool, bool) { return body; } },
        { "button-fbinv", "Inv", { 4, 10 }, [] (bool on, bool, bool, bool)
          { return on ? body.overlaidWith (textOn.withAlpha ((juce::uint8) 0x19)) : body; } },
        { "button-svg", "Sync", { 3, 18 }, [] (bool on, bool, bool, bool) { return on ? bodyOn : body; } },
        { "button-timerng", "Short", { 4, 11 }, [] (bool on, bool enabled, bool hl, bool)
          {
              // The order matters: disabled wins over the toggle state, and the pointer over the
              // idle colours. When off, the pointer lightens the button, because darker divides by
              // 1 plus its amount: a channel of 200 is 90 when idle (200 / 2.2) and 129 under the
              // pointer (200 / 1.55).
              if (! enabled) return body;
              if (hl) return on ? bodyOn.darker (0.2f) : body.darker (0.55f);
              return on ? bodyOn : body.darker (1.2f);
          } },
        { "button-sc", "-", { 1, 1 }, [] (bool, bool, bool, bool) { return body; } },
        { "button-power2", "-", { 1, 1 }, [] (bool, bool, bool, bool) { return body; } },
        { "button-flat", "Overwrite", { 2, 2 }, [] (bool, bool, bool hl, bool down)
          { return (down ? bodyOn : body).darker (hl ? 0.3f : 0.0f); } },
        { "button-preset", "Save", { 2, 2 }, [] (bool, bool, bool, bool down) { return down ? bodyOn : body; } },
        { "button-limbyp", "Limit", { 3, 3 }, [] (bool on, bool, bool, bool) { return on ? bodyOn : body; } },
        { "button-lock", "-", { 1, 1 }, [] (bool, bool, bool, bool) { return body; } },
        { "button-rc", "-", { 1, 1 }, [] (bool, bool, bool, bool) { return body; } },
    };

    /** The highlight frame: its colour and width, drawn while the button is highlighted. */
    struct OutlineProbe
    {
        const char* caseName;
        const char* text;
        // Counted in pixels from the left and right edges; the test checks that many columns and
        // then that the next one is free of the frame.
        int width;
        std::function<juce::Colour (bool on)> colour;
    };

    // Only "button-limbyp" has a frame two pixels wide and a colour that follows the toggle state;
    // the others ignore the argument.
    const OutlineProbe outlineProbes[] = {
        { "button-delaybufclear", "-", 1, [] (bool) { return body.darker (0.7f); } },
        { "button-sc", "-", 1, [] (bool) { return body.darker (0.5f); } },
        { "button-power2", "-", 1, [] (bool) { return juce::Colour (0xffaaaaaa); } },
        { "button-preset", "Save", 1, [] (bool) { return bodyOn; } },
        { "button-limbyp", "Limit", 2, [] (bool on) { return (on ? bodyOn : body).darker (0.5f); } },
        { "button-lock", "-", 1, [] (bool) { return juce::Colour (0xffcccccc); } },
        { "button-rc", "-", 1, [] (bool) { return bodyOn; } },
    };

    /** Where each icon look may draw: the icon rectangle of a cell of size w x h. */
    struct IconProbe
    {
        const char* caseName;
        const char* text;
        // Works from the cell's actual size, so the probes hold whatever size the sheet gives its
        // cells.
        std::function<juce::Rectangle<float> (float w, float h)> rect;
    };

    // Most insets are a share of the width on both axes: for "button-svg" in a 40 x 30 cell the
    // inset is 6, leaving 28 x 18. The preset icons keep the full width and give up whole rows at
    // top and bottom instead: at height 30 a quarter is 7.5, cut to 7, leaving 16 rows.
    const IconProbe iconProbes[] = {
        { "button-delaybufclear", "-", [] (float w, float h) { return juce::Rectangle<float> (0.1f * w, 0.1f * w, 0.8f * w, h - 0.2f * w); } },
        { "button-svg", "Sync", [] (float w, float h) { return juce::Rectangle<float> (0.15f * w, 0.15f * w, 0.7f * w, h - 0.3f * w); } },
        { "button-svg", "PingPong", [] (float w, float h) { return juce::Rectangle<float> (0.15f * w, 0.15f * w, 0.7f * w, h - 0.3f * w); } },
        { "button-svg", "Unlink", [] (float w, float h) { return juce::Rectangle<float> (0.15f * w, 0.15f * w, 0.7f * w, h - 0.3f * w); } },
        { "button-sc", "-", [] (float w, float h)
          { const auto d = std::max (1.0f, 0.08f * h); const auto r1 = juce::Rectangle<float> (w, h).reduced (d);
            // Two insets in turn: at height 25 the first is 2 and leaves 21 rows, the second is 1%
            // of those, 0.21. Below a height of 12.5 the first stays at 1 pixel.
            return r1.reduced (0.01f * r1.getHeight()); } },
        { "button-power2", "-", [] (float w, float h)
          { const auto d = std::max (1.0f, 0.08f * h); const auto r1 = juce::Rectangle<float> (w, h).reduced (d);
            return r1.reduced (0.01f * r1.getHeight()); } },
        { "button-preset", "<", [] (float w, float h) { const float t = std::floor (0.25f * h); return juce::Rectangle<float> (0, t, w, h - 2 * t); } },
        { "button-preset", ">", [] (float w, float h) { const float t = std::floor (0.25f * h); return juce::Rectangle<float> (0, t, w, h - 2 * t); } },
        { "button-preset", "Menu", [] (float w, float h) { const float t = std::floor (0.25f * h); return juce::Rectangle<float> (0, t, w, h - 2 * t); } },
        { "button-preset", "Undo", [] (float w, float h) { const float t = std::floor (0.15f * h); return juce::Rectangle<float> (0, t, w, h - 2 * t); } },
        { "button-preset", "Redo", [] (float w, float h) { const float t = std::floor (0.15f * h); return juce::Rectangle<float> (0, t, w, h - 2 * t); } },
        { "button-lock", "-", [] (float w, float h) { return juce::Rectangle<float> (w, h); } },
        { "button-rc", "-", [] (float w, float h) { return juce::Rectangle<float> (0.05f * w, 0.05f * w, 0.9f * w, h - 0.1f * w); } },
    };

    /** The cell drawn again with its off text colour equal to the body: what remains is the background. */
    juce::Image withoutOffInk (juce::TextButton& b)
    {
        // The button is a live cell of the sheet, so its colour is saved here and put back after
        // the snapshot; later snapshots of the same cell would otherwise lose their ink.
        const auto keep = b.findColour (juce::TextButton::textColourOffId);
        // This hides ink drawn in the off text colour only. Ink in the on colour would remain, so
        // callers use it on buttons that are off and not pressed.
        b.setColour (juce::TextButton::textColourOffId, b.findColour (juce::TextButton::buttonColourId));
        auto img = CaseSheet::snapshot (b);
        b.setColour (juce::TextButton::textColourOffId, keep);
        return img;
    }
}

TEST_F (ButtonLooks, FillsFollowTheStateInEveryLook)
{
    for (auto& p : fillProbes)
    {
        CaseSheet sheet (p.caseName);
        for (bool on : { false, true })
            for (bool enabled : { false, true })
                for (bool hover : { false, true })
                {
                    // The cell is named by the raw hover flag, while the expected colour below
                    // uses the effective highlight. This way a disabled cell with hover must look
                    // the same as one without.
                    const auto s = state (p.text, on, enabled, hover);
                    const bool highlighted = hover && enabled; // the framework never highlights a disabled button
                    const auto got = sheet.snap (s).getPixelAt (p.at.x, p.at.y);
                    const auto want = p.expected (on, enabled, highlighted, false);
                    // A distance of 1 allows for rounding when colours are darkened or blended.
                    EXPECT_LE (qvtest::colourDistance (got, want), 1)
                        << p.caseName << " " << s << " got " << got.toDisplayString (true) << " want " << want.toDisplayString (true);
                }

        // Pressed cells are checked for enabled buttons only. Their name says no hover, yet the
        // expected colour counts them as highlighted, since pressing implies it.
        for (bool on : { false, true })
        {
            const auto s = state (p.text, on, true, false, true);
            const auto got = sheet.snap (s).getPixelAt (p.at.x, p.at.y);
            const auto want = p.expected (on, true, true, true); // pressed: highlighted and down
            EXPECT_LE (qvtest::colourDistance (got, want), 1) << p.caseName << " " << s;
        }
    }
}

TEST_F (ButtonLooks, HighlightOutlinesOnlyWhileHighlighted)
{
    for (auto& p : outlineProbes)
    {
        CaseSheet sheet (p.caseName);
        for (bool on : { false, true })
        {
            // Three snapshots separate the causes: only the enabled cell with hover may show the
            // frame, neither the idle one nor the disabled one with hover.
            const auto plain = sheet.snap (state (p.text, on, true));
            const auto hover = sheet.snap (state (p.text, on, true, true));
            const auto disabledHover = sheet.snap (state (p.text, on, false, true));
            // The middle row crosses the vertical sides of the frame well away from the corners.
            const int h = hover.getHeight();
            // For a frame of width 2 this covers columns 0 and 1 on the left and the last two on
            // the right.
            for (int x = 0; x < p.width; ++x)
            {
                EXPECT_EQ (hover.getPixelAt (x, h / 2), p.colour (on)) << p.caseName << " on=" << on << " x=" << x;
                EXPECT_EQ (hover.getPixelAt (hover.getWidth() - 1 - x, h / 2), p.colour (on)) << p.caseName;
                EXPECT_NE (plain.getPixelAt (x, h / 2), p.colour (on)) << p.caseName;
                EXPECT_NE (disabledHover.getPixelAt (x, h / 2), p.colour (on)) << p.caseName;
            }
            EXPECT_NE (hover.getPixelAt (p.width, h / 2), p.colour (on)) << p.caseName << ": frame too wide";
        }
    }
}

TEST_F (ButtonLooks, IconPixelsStayInsideTheIconRectangle)
{
    for (auto& p : iconProbes)
    {
        CaseSheet sheet (p.caseName);
        auto& b = sheet.cellAs<juce::TextButton> (state (p.text, false, true));
        // With and without ink, the two snapshots differ only where the icon is, so the bounds of
        // the difference are the icon's own. A tolerance of 0 counts even the faintest edge pixel.
        const auto ink = qvtest::differenceBounds (CaseSheet::snapshot (b), withoutOffInk (b), 0);
        // One pixel is added on each side for blended edges, then the rectangle is rounded
        // outwards to whole pixels.
        const auto allowed = p.rect ((float) b.getWidth(), (float) b.getHeight()).expanded (1.0f).getSmallestIntegerContainer();

        // An icon that is not drawn at all must fail here, since empty bounds would say nothing
        // about its position.
        EXPECT_FALSE (ink.isEmpty()) << p.caseName << " " << p.text;
        EXPECT_TRUE (allowed.contains (ink)) << p.caseName << " " << p.text << ": ink " << ink.toString()
                                             << " outside " << allowed.toString();
        // Proportions kept: an icon narrower than its area is centred in it.
        EXPECT_NEAR (ink.getX() - allowed.getX(), allowed.getRight() - ink.getRight(), 2) << p.caseName << " " << p.text;
    }
}

TEST_F (ButtonLooks, IconsTakeTheOnOrPressedTextColour)
{
    // byToggle tells which state switches the icon to the on text colour: the toggle state if
    // true, being pressed if false.
    struct Case { const char* caseName; const char* text; bool byToggle; };
    for (auto& c : { Case { "button-sc", "-", true }, Case { "button-lock", "-", true }, Case { "button-svg", "Sync", true },
                     Case { "button-rc", "-", false }, Case { "button-delaybufclear", "-", false },
                     Case { "button-preset", "Menu", false } })
    {
        CaseSheet sheet (c.caseName);
        // Ink is measured against a background pixel of the same image, because some of these
        // looks also change their fill when on; a fixed body colour would then be taken for ink.
        auto inkOf = [&] (const juce::String& s)
        {
            auto img = sheet.snap (s);
            return qvtest::strongestInk (img, img.getPixelAt (1, img.getHeight() / 2));
        };
        // Off and not pressed is the common starting point for both groups.
        EXPECT_EQ (inkOf (state (c.text, false, true)), textOff) << c.caseName;
        if (c.byToggle)
            EXPECT_EQ (inkOf (state (c.text, true, true)), textOn) << c.caseName;
        else
        {
            // A cell that is on but not pressed must keep the off colour; only the press below may
            // change it.
            EXPECT_EQ (inkOf (state (c.text, true, true)), textOff) << c.caseName << ": the toggle state is not read";
            EXPECT_EQ (inkOf (state (c.text, false, true, false, true)), textOn) << c.caseName << ": pressed";
        }
    }
}

TEST_F (ButtonLooks, LockShowsClosedPadlockWhenOnAndOpenWhenOff)
{
    CaseSheet sheet ("button-lock");
    // This cell serves only for its size, which the reference drawings share.
    auto& b = sheet.cellAs<juce::TextButton> (state ("-", false, true));
    auto drawn = [&] (const char* icon, bool on)
    {
        juce::Image img (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
        juce::Graphics g (img);
        // The reference always starts from the plain body colour, because this look keeps the same
        // fill when on. Only the icon and its colour differ between the two states.
        g.fillAll (body);
        g.setColour (on ? textOn : textOff);
        // Fills with the colour set just before, so the two calls must stay in this order.
        QvIcons::fillIn (g, icon, b.getLocalBounds().toFloat());
        return img;
    };
    // Comparing whole images checks shape, position and colour at once; a swapped pair of icons
    // would fail both checks.
    EXPECT_TRUE (qvtest::sameImage (sheet.snap (state ("-", false, true)), drawn ("padlockOpen", false), 1));
    EXPECT_TRUE (qvtest::sameImage (sheet.snap (state ("-", true, true)), drawn ("padlockClosed", true), 1));
}

TEST_F (ButtonLooks, FbInvShowsInvWhateverItsTextAndTintsOnlyWhenOn)
{
    CaseSheet sheet ("button-fbinv");
    // "Inv" and "Feedback" cells are compared in all four combinations of on and enabled, so a
    // look that wrote the button's own text would differ at once.
    for (bool on : { false, true })
        for (bool enabled : { false, true })
            EXPECT_TRUE (qvtest::sameImage (sheet.snap (state ("Inv", on, enabled)), sheet.snap (state ("Feedback", on, enabled))))
                << "on=" << on << " enabled=" << enabled;

    // Off: a frame in the off text colour. On: a frame in the on body colour and the tinted inside.
    const auto off = sheet.snap (state ("Inv", false, true));
    const auto on = sheet.snap (state ("Inv", true, true));
    const int midY = off.getHeight() / 2;
    // The frame covers half of column 1, so the expected colour is midway between body and frame:
    // channels of 40 and 200 would give 120.
    EXPECT_LE (qvtest::colourDistance (off.getPixelAt (1, midY), body.interpolatedWith (textOff, 0.5f)), 2);
    // The tint lies over the frame as well, so it is applied last. Its alpha 0x19 is 25 of 255,
    // about a tenth. Two blends in a row round twice, hence the wider tolerance.
    EXPECT_LE (qvtest::colourDistance (on.getPixelAt (1, midY),
                                       body.interpolatedWith (bodyOn, 0.5f).overlaidWith (textOn.withAlpha ((juce::uint8) 0x19))), 3);
    // Column 4 lies inside the frame, so the ink is measured against the tinted inside and not
    // against the outer body.
    EXPECT_EQ (qvtest::strongestInk (on, on.getPixelAt (4, midY)), textOn);
    EXPECT_EQ (qvtest::strongestInk (off, off.getPixelAt (4, midY)), textOff);
}

TEST_F (ButtonLooks, SvgButtonDrawsNothingForUnknownTextsAndInvAsText)
{
    CaseSheet sheet ("button-svg");
    for (bool on : { false, true })
    {
        // "Other" matches none of the texts this look knows, so its snapshot must equal a bare
        // background in both toggle states.
        auto& other = sheet.cellAs<juce::TextButton> (state ("Other", on, true));
        juce::Image backgroundOnly (juce::Image::ARGB, other.getWidth(), other.getHeight(), true);
        {
            // The inner scope ends the graphics context before the image is compared.
            juce::Graphics g (backgroundOnly);
            // The background colour argument is left at its default, so the images can only match
            // if the look takes its fill from the button itself.
            other.getLookAndFeel().drawButtonBackground (g, other, {}, false, false);
        }
        EXPECT_TRUE (qvtest::sameImage (CaseSheet::snapshot (other), backgroundOnly)) << "on=" << on;
    }

    // "Inv" is text: one line of glyphs inside the rounded-off inset, in the text colour.
    auto& inv = sheet.cellAs<juce::TextButton> (state ("Inv", false, true));
    const auto ink = qvtest::differenceBounds (CaseSheet::snapshot (inv), withoutOffInk (inv), 0);
    const float w = (float) inv.getWidth(), h = (float) inv.getHeight();
    // The same inset as for this look's icons: 15% of the width on all sides, rounded to whole
    // pixels. One more pixel is allowed below for blended glyph edges.
    const auto r = juce::Rectangle<float> (0.15f * w, 0.15f * w, 0.7f * w, h - 0.3f * w).toNearestInt();
    EXPECT_FALSE (ink.isEmpty());
    EXPECT_TRUE (r.expanded (1).contains (ink)) << ink.toString();
    // Guards against "Inv" falling through to an icon.
    EXPECT_FALSE (qvtest::sameImage (sheet.snap (state ("Inv", false, true)), sheet.snap (state ("Sync", false, true))));
}

TEST_F (ButtonLooks, PresetButtonWritesSaveButDrawsMenuAsBars)
{
    CaseSheet sheet ("button-preset");
    auto& save = sheet.cellAs<juce::TextButton> (state ("Save", false, true));
    auto& menu = sheet.cellAs<juce::TextButton> (state ("Menu", false, true));
    const auto saveInk = qvtest::differenceBounds (CaseSheet::snapshot (save), withoutOffInk (save), 0);
    const auto menuImage = CaseSheet::snapshot (menu);

    // Bands are runs of rows with ink: three bars with gaps between them give 3, while a single
    // line of letters gives 1.
    EXPECT_EQ (qvtest::inkRowBands (menuImage, body), 3);
    EXPECT_EQ (qvtest::inkRowBands (CaseSheet::snapshot (save), body), 1);
    // Rules out a single narrow glyph in place of the word.
    EXPECT_GT (saveInk.getWidth(), 10);

    // The three bars, not the word: the same pixels as the icon drawn into its rectangle.
    juce::Image bars (juce::Image::ARGB, menu.getWidth(), menu.getHeight(), true);
    {
        juce::Graphics g (bars);
        // Background first, then the icon colour, so that the reference has the same layers as an
        // idle cell.
        g.fillAll (body);
        g.setColour (textOff);
        // Truncated to whole pixels like the icon rectangle of the probe table; a rounded value
        // could shift the bars by a row, as 7.5 at height 30 would become 8.
        const int t = (int) (0.25f * (float) menu.getHeight());
        QvIcons::fillIn (g, "menuBars", juce::Rectangle<int> (0, t, menu.getWidth(), menu.getHeight() - 2 * t).toFloat());
    }
    EXPECT_TRUE (qvtest::sameImage (menuImage, bars, 1));
}

TEST_F (ButtonLooks, TimeRangeCornersSquareOffWhereSegmentsJoin)
{
    CaseSheet sheet ("button-timerng-edges");
    // The idle fill of a segment that is off, the same as in the fill table.
    const auto fill = body.darker (1.2f);
    struct Corners { const char* state; bool topLeft, topRight, bottomLeft, bottomRight; }; // true = square
    // A joined side squares off both corners it touches, and several joins add up: "joined-right"
    // gives the two right corners, "joined-top" the two upper ones, and left with right, or top
    // with bottom, gives all four.
    for (auto& c : { Corners { "alone", false, false, false, false },
                     Corners { "joined-right", false, true, false, true },
                     Corners { "joined-both", true, true, true, true },
                     Corners { "joined-left", true, false, true, false },
                     Corners { "joined-top", true, true, false, false },
                     Corners { "joined-bottom", false, false, true, true },
                     Corners { "joined-top-bottom", true, true, true, true } })
    {
        const auto img = sheet.snap (c.state);
        // The corner probes sit one pixel in from the edges: in a cell 60 wide, columns 1 and 58.
        const int r = img.getWidth() - 2, b = img.getHeight() - 2;
        // Exact equality is needed: a rounded corner covers this pixel only partly, if at all, so
        // its blended colour differs from the fill.
        auto square = [&] (int x, int y) { return img.getPixelAt (x, y) == fill; };
        EXPECT_EQ (square (1, 1), c.topLeft) << c.state;
        EXPECT_EQ (square (r, 1), c.topRight) << c.state;
        EXPECT_EQ (square (1, b), c.bottomLeft) << c.state;
        EXPECT_EQ (square (r, b), c.bottomRight) << c.state;
        // A rounded corner of radius 4 leaves its outermost pixel as the plain background.
        if (! c.topLeft)
            EXPECT_LE (qvtest::colourDistance (img.getPixelAt (0, 0), body), 1) << c.state;
    }

    // Degenerate sizes get only the plain fill behind their (squeezed) text.
    for (auto* degenerate : { "width-1", "height-1" })
    {
        // With the text in the body colour, the usual darker inner fill would be the only thing to
        // stand out, and it must be missing when one side is a single pixel.
        const auto img = withoutOffInk (sheet.cellAs<juce::TextButton> (degenerate));
        EXPECT_TRUE (qvtest::inkBounds (img, body, 2).isEmpty()) << degenerate; // glyphs in the same colour blend to within 1
    }
}

TEST_F (ButtonLooks, DisabledTimeRangeIsOutlinedAndUsesTheOffTextColourEvenWhenOn)
{
    CaseSheet sheet ("button-timerng");
    for (bool on : { false, true })
    {
        const auto img = sheet.snap (state ("Short", on, false));
        const int midX = img.getWidth() / 2;
        // The outline derives from the on colour in both toggle states, so a disabled button looks
        // the same whether on or off.
        EXPECT_EQ (img.getPixelAt (midX, 0), bodyOn.darker (0.7f)) << "on=" << on;   // the stroke on the top edge
        EXPECT_EQ (img.getPixelAt (0, img.getHeight() / 2), bodyOn.darker (0.7f));
        EXPECT_EQ (img.getPixelAt (4, 11), body);                                     // no inner fill
    }

    // The text alone: off colour when disabled, on colour only when on and enabled.
    auto textInk = [&] (const juce::String& s)
    {
        auto img = sheet.snap (s);
        // Cuts 6 pixels off the sides and 4 off top and bottom, so that the outline cannot be
        // taken for the strongest ink.
        auto inner = img.getClippedImage (img.getBounds().reduced (6, 4));
        // Pixel (0, 0) of the clip is (6, 4) of the cell, background beside the text.
        return qvtest::strongestInk (inner, inner.getPixelAt (0, 0));
    };
    // The first two cells differ only in being enabled, and the last two only in the toggle state,
    // so each condition is tested on its own.
    EXPECT_EQ (textInk (state ("Short", true, false)), textOff);
    EXPECT_EQ (textInk (state ("Short", true, true)), textOn);
    EXPECT_EQ (textInk (state ("Short", false, true)), textOff);
}

TEST_F (ButtonLooks, VintageAndModernUseASmallerPointHeight)
{
    CaseSheet sheet ("button-timerng");
    // Measures the rows the text covers. Comparing against a snapshot without ink leaves out the
    // fill and its rounded corners, which would otherwise count.
    auto inkHeight = [&] (const char* text)
    {
        auto& b = sheet.cellAs<juce::TextButton> (state (text, false, true));
        return qvtest::differenceBounds (CaseSheet::snapshot (b), withoutOffInk (b), 0).getHeight();
    };
    // "Med" and "Modern" share their capital M: the larger font gives the taller glyph.
    EXPECT_GT (inkHeight ("Med"), inkHeight ("Modern"));
}

TEST_F (ButtonLooks, NarrowSvgButtonInsetsByItsWidthOnly)
{
    // Built outside the sheet because the proportions are extreme; the colours must therefore be
    // applied by hand before anything is drawn.
    lookshot::LookedComponent<QvCLAF_SvgButton, juce::TextButton> b;
    applyColours (b);
    b.setButtonText ("Sync");
    b.setSize (10, 40);

    // Insets of 0.15 W = 1.5 on every side: the area is 7 x 37, and the icon, fitted by its width, sits
    // in the middle of that tall area.
    const auto ink = qvtest::differenceBounds (CaseSheet::snapshot (b), withoutOffInk (b), 2);
    // The inset of 1.5 starts halfway through pixel 1, so blended edges may reach that pixel but
    // not the outermost one.
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 10, 40).reduced (1).contains (ink)) << ink.toString();
    // The area is 7 wide; 6 allows for a faint edge column that the tolerance of 2 ignores.
    EXPECT_GE (ink.getWidth(), 6);
    // The middle of the area is 1.5 + 37 / 2 = 20, also the middle of the button.
    EXPECT_NEAR (ink.toFloat().getCentreY(), 20.0f, 1.5f);
    // Stretched to the area the icon would be about 37 high; fitted by its width it must stay well
    // below that.
    EXPECT_LT (ink.getHeight(), 20);
}
