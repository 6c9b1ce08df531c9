// The look harness's picture of the hidden PM panel, bound to a processor, at the delay section's size at
// 100 % and 200 %: probes placed from the children's bounds the sheet names.
#include "ModePanelPictureProbes.h"

namespace
{
    void expectNear (juce::Colour c, juce::uint32 argb, int tolerance, const juce::String& what)
    {
        const juce::Colour e (argb);
        EXPECT_NEAR (c.getRed(), e.getRed(), tolerance) << what;
        EXPECT_NEAR (c.getGreen(), e.getGreen(), tolerance) << what;
        EXPECT_NEAR (c.getBlue(), e.getBlue(), tolerance) << what;
    }
}

TEST (PmPanelLookProbe, AtTheSectionsSizes)
{
    const lookshot::RootLookScope fonts;
    struct Case { float scale; int w, h; };
    for (auto c : { Case { 1.0f, 549, 275 }, Case { 2.0f, 1100, 550 } })
    {
        SCOPED_TRACE ("pm at " + juce::String (c.scale));
        const auto p = qvtest::renderLookCase ("pm", c.scale);
        ASSERT_TRUE (p.image.isValid());
        qvtest::expectModePanelPicture (p, c.w, c.h, 2);

        // "x2" is on; every other segment shows the off body inside its rounded outline.
        for (int i = 0; i < 8; ++i)
        {
            const auto segment = p.cell ("mul-" + juce::String (i));
            ASSERT_FALSE (segment.isEmpty()) << i;
            EXPECT_EQ (p.at (segment.getX() + 3, segment.getY() + 3), juce::Colour (i == 1 ? 0xff45b680 : 0xff63635d)) << i;
        }

        // The sub-panels' captions are drawn inside their caption rectangles.
        for (auto name : { "vol-caption-0", "vol-caption-1", "pan-caption-0", "pan-caption-1" })
        {
            const auto caption = p.cell (name);
            ASSERT_FALSE (caption.isEmpty()) << name;
            expectNear (p.darkest (caption), 0xff686862, 24, name);
        }
    }
}
