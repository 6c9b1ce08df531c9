/*
 * Draws each spare button look on a small button and judges the picture. The switch tests first
 * check the lookup that turns a text into a pair, then read single pixels of the body and search
 * areas for the text colours. The icon tests build the whole picture they expect with expectedIcon
 * and demand an identical image. Where a look offers its icon area, that area is checked against
 * figures first and then reused for the picture, so a wrong area cannot pass by being wrong on
 * both sides.
 */
#include "ui/controls/looks/spare/QvCLAF_SwitchButton.h"
#include "ui/controls/looks/spare/QvCLAF_DieEraserButton.h"
#include "ui/controls/looks/spare/QvCLAF_ChevronButton.h"
#include "ui/controls/looks/spare/QvCLAF_ExpandButton.h"
#include "ui/controls/looks/spare/QvCLAF_UpDownButton.h"
#include "ui/controls/looks/spare/QvCLAF_MenuIconButton.h"
#include "ui/controls/icons/QvIcons.h"
#include "SpareLookTestSupport.h"

namespace
{
    using qvtest::LookButton;
    template <typename L> using B = LookButton<L>;

    // Taken from the switch's wrapper but used for the icon looks too, which relies on LookButton
    // giving every look the same colours.
    const juce::Colour base (B<QvCLAF_SwitchButton>::base), onFill (B<QvCLAF_SwitchButton>::onFill),
                       offText (B<QvCLAF_SwitchButton>::offText), onText (B<QvCLAF_SwitchButton>::onText);

    /** What an icon look must draw: the fill, then the icon in the area in the given colour. */
    juce::Image expectedIcon (int w, int h, const char* icon, juce::Rectangle<float> area, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (base);
        g.setColour (colour);
        QvIcons::fillIn (g, icon, area);
        return image;
    }
}

TEST (SwitchLook, PairTexts)
{
    struct Case { const char* text; const char* left; const char* right; float scale; };
    const Case cases[] = {
        { "LP/HP", "LP", "HP", 0.93f }, { "+/-", "+", "-", 1.7f }, { "Sin/Tri", "Sin", "Tri", 0.93f },
        { "1/2", "1", "2", 0.93f },     { "4/1/8/1", "4/1", "16/1", 0.7f },
    };
    for (const auto& c : cases)
    {
        const auto* pair = QvCLAF_SwitchButton::findPair (c.text);
        // Fatal, unlike the checks after it, because they dereference the pointer.
        ASSERT_NE (pair, nullptr) << c.text;
        EXPECT_STREQ (pair->left, c.left);
        EXPECT_STREQ (pair->right, c.right);
        EXPECT_EQ (pair->fontScale, c.scale);
    }
    // The match is exact: "lp/hp" fails on case, "Sin/Tri " on its trailing space, and "4/1" is
    // half of a pair but no key itself. A null result means the text is not a pair.
    for (const char* single : { "", "----", "LP", "lp/hp", "4/1", "Sin/Tri " })
        EXPECT_EQ (QvCLAF_SwitchButton::findPair (single), nullptr) << single;
}

TEST (SwitchLook, PairHalvesFollowTheToggle)
{
    B<QvCLAF_SwitchButton> b ("LP/HP");
    for (bool on : { false, true })
    {
        const auto image = b.draw (on);
        const juce::Rectangle<int> left (0, 0, 60, 30), right (60, 0, 60, 30);
        // Off selects the left half and on the right. Both probes sit 4 pixels from an end of the
        // 120 wide button, at mid-height, away from the texts.
        EXPECT_EQ (image.getPixelAt (4, 15), on ? base.darker (0.7f) : onFill) << on;
        EXPECT_EQ (image.getPixelAt (115, 15), on ? onFill : base.darker (0.7f)) << on;
        // The selected option in the on colour, the other in the off colour.
        EXPECT_TRUE (qvtest::hasColour (image, on ? right : left, onText, 6)) << on;
        EXPECT_TRUE (qvtest::hasColour (image, on ? left : right, offText, 6)) << on;
        EXPECT_FALSE (qvtest::hasColour (image, on ? left : right, onText, 6)) << on;
    }
}

TEST (SwitchLook, SingleTextPlaceholderAndDisabled)
{
    B<QvCLAF_SwitchButton> single ("Mono");
    auto image = single.draw (true);
    EXPECT_EQ (image.getPixelAt (4, 15), onFill);
    EXPECT_TRUE (qvtest::hasColour (image, image.getBounds(), onText, 6));
    image = single.draw (false);
    EXPECT_EQ (image.getPixelAt (4, 15), base.darker (0.7f));
    EXPECT_TRUE (qvtest::hasColour (image, image.getBounds(), offText, 6));

    // "----": inactive even when enabled and on: darkened body, off text.
    B<QvCLAF_SwitchButton> placeholder ("----");
    image = placeholder.draw (true);
    // Darkened by 0.6 where a switch that is merely off gets 0.7, so the two states can be told
    // apart by the body alone.
    EXPECT_EQ (image.getPixelAt (4, 15), base.darker (0.6f));
    EXPECT_TRUE (qvtest::hasColour (image, image.getBounds(), offText, 6));
    // The wider tolerance makes this absence check stricter: even text somewhat near the on colour
    // would be found.
    EXPECT_FALSE (qvtest::hasColour (image, image.getBounds(), onText, 20));

    // Disabled: no text at all, the same picture as a disabled switch without text.
    B<QvCLAF_SwitchButton> disabled ("LP/HP"), empty ("");
    EXPECT_TRUE (qvtest::sameImage (disabled.draw (false, false), empty.draw (false, false)));
    // The middle of the button, where the two halves of an enabled pair would meet.
    EXPECT_EQ (disabled.draw (false, false).getPixelAt (60, 15), base.darker (0.6f));
}

TEST (IconButtonLooks, DieOnlyForR)
{
    B<QvCLAF_DieEraserButton> b ("R", 40, 30);
    const auto area = QvCLAF_DieEraserButton::iconArea ({ 0, 0, 40, 30 });
    // The first inset leaves 35.2 by 25.2 at 2.4. The second is 0.05 of 25.2 and leaves 32.68 by
    // 22.68 at 3.66, which rounds to these figures.
    EXPECT_EQ (area, juce::Rectangle<float> (4, 4, 33, 23));   // 2.4 in, then 1.26 more, rounded
    EXPECT_TRUE (qvtest::sameImage (b.draw(), expectedIcon (40, 30, "die", area, offText)));
    for (const char* text : { "r", "", "RR", "X" })
    {
        // The same button is reused, so the icon has to follow a text changed after construction.
        b.button.setButtonText (text);
        EXPECT_TRUE (qvtest::sameImage (b.draw(), expectedIcon (40, 30, "eraser", area, offText))) << text;
    }
}

TEST (IconButtonLooks, ChevronByText)
{
    B<QvCLAF_ChevronButton> b ("<", 40, 30);
    const auto area = QvCLAF_ChevronButton::iconArea ({ 0, 0, 40, 30 });
    // 25.2 is the height left by the first inset, 30 - 4.8. The second leaves 22.68, and 15% off
    // top and bottom makes the area 15.876 high. Nothing is rounded to whole pixels here, hence
    // the near comparison.
    const auto r2 = juce::Rectangle<float> (0, 0, 40, 30).reduced (2.4f).reduced (0.05f * 25.2f);
    EXPECT_TRUE (qvtest::nearRect (area, r2.reduced (0.0f, 0.15f * r2.getHeight())));
    EXPECT_TRUE (qvtest::sameImage (b.draw(), expectedIcon (40, 30, "chevronLeft", area, offText)));
    b.button.setButtonText (">");
    EXPECT_TRUE (qvtest::sameImage (b.draw(), expectedIcon (40, 30, "chevronRight", area, offText)));
}

TEST (IconButtonLooks, TrianglesByToggleAndTheUpDownArrow)
{
    // These icons get the button less one pixel on each side, not the proportional insets of the
    // die and the chevrons.
    const juce::Rectangle<float> inner (1, 1, 38, 28);
    B<QvCLAF_ExpandButton> expand ("", 40, 30);
    EXPECT_TRUE (qvtest::sameImage (expand.draw (true), expectedIcon (40, 30, "rightTriangle", inner, offText)));
    EXPECT_TRUE (qvtest::sameImage (expand.draw (false), expectedIcon (40, 30, "downTriangle", inner, offText)));

    B<QvCLAF_UpDownButton> upDown ("x", 40, 30);
    EXPECT_TRUE (qvtest::sameImage (upDown.draw(), expectedIcon (40, 30, "upDownArrow", inner, offText)));
}

TEST (IconButtonLooks, MenuIconInTheInnerArea)
{
    B<QvCLAF_MenuIconButton> b ("", 40, 30);
    const auto inner = juce::Rectangle<float> (0, 0, 40, 30).reduced (2.4f);
    // The inner area is 25.2 high, so the icon is inset by a further 1.512 on each side.
    EXPECT_TRUE (qvtest::sameImage (b.draw(), expectedIcon (40, 30, "menuBars", inner.reduced (0.06f * inner.getHeight()), offText)));
}

// An icon missing from the table could leave the look's picture and the expected one equally
// blank, and so equal. Loading each by name rules that out.
TEST (IconButtonLooks, SpareIconsAreInTheTable)
{
    for (const char* name : { "upDownArrow", "rightTriangle", "downTriangle", "menuBars", "eraser", "die", "chevronLeft", "chevronRight" })
        EXPECT_FALSE (QvIcons::load (name).isEmpty()) << name;
}
