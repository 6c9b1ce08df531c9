// The look harness's pictures of the hidden GRAIN and GROOVE panels, bound to a processor (PingPong on), at
// the delay section's size at 100 % and 200 %: probes placed from the children's bounds the sheet names.
#include "ModePanelPictureProbes.h"

TEST (ModePanelLookProbe, GrainAndGrooveAtTheSectionsSizes)
{
    const lookshot::RootLookScope fonts;
    struct Case { const char* name; float scale; int w, h; int values; };
    for (auto c : { Case { "grain", 1.0f, 549, 275, 3 }, Case { "grain", 2.0f, 1100, 550, 3 },
                    Case { "groove", 1.0f, 549, 275, 2 }, Case { "groove", 2.0f, 1100, 550, 2 } })
    {
        SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (c.scale));
        const auto p = qvtest::renderLookCase (c.name, c.scale);
        ASSERT_TRUE (p.image.isValid());
        qvtest::expectModePanelPicture (p, c.w, c.h, c.values);

        // PingPong is on ("simpl_pingpong"): most of its body is the on colour.
        const auto pingPong = p.cell ("pingpong");
        ASSERT_FALSE (pingPong.isEmpty());
        EXPECT_GT (p.count (pingPong, juce::Colour (0xff3cb37a)), pingPong.getWidth() * pingPong.getHeight() / 3);
    }
}
