// The look harness's picture of the hidden DUAL panel, bound to a processor, at the delay section's size at
// 100 % and 200 %, with delay 1's Sync off and on: probes placed from the children's bounds the sheet names.
#include "ModePanelPictureProbes.h"
#include "plugin/PluginProcessor.h"

namespace
{
    qvtest::LookPicture render (float scale, bool sync1)
    {
        lookshot::ProcessorEnv env;
        env.processor().getValueTreeState().getParameter ("simpl_timel_sync")->setValueNotifyingHost (sync1 ? 1.0f : 0.0f);
        return qvtest::renderLookCase (env, "dual", scale);
    }

    const juce::Colour fill (0xffdbdbce), selectedSegment (0xff45b680);
}

TEST (DualPanelLookProbe, AtTheSectionsSizesWithDelay1FreeAndSynced)
{
    const lookshot::RootLookScope fonts;
    struct Case { float scale; int w, h; bool sync1; };
    for (auto c : { Case { 1.0f, 549, 275, false }, Case { 2.0f, 1100, 550, false },
                    Case { 1.0f, 549, 275, true }, Case { 2.0f, 1100, 550, true } })
    {
        SCOPED_TRACE (juce::String (c.scale) + (c.sync1 ? " synced" : " free"));
        const auto p = render (c.scale, c.sync1);
        ASSERT_TRUE (p.image.isValid());
        qvtest::expectModePanelPicture (p, c.w, c.h, 2);

        // Selector 0: its selected segment is mostly the on colour while delay 1 is free; disabled while it
        // is synced, the selector is drawn plain in the panel fill, with no on colour anywhere.
        const auto range0 = p.cell ("range-0"), selected = p.cell ("range-0-selected");
        ASSERT_FALSE (selected.isEmpty());
        const int area = selected.getWidth() * selected.getHeight();
        if (c.sync1)
        {
            EXPECT_EQ (p.count (range0, selectedSegment), 0);
            EXPECT_GT (p.count (selected, fill), area / 2);
            EXPECT_EQ (p.at (selected.getX() + selected.getWidth() / 5, selected.getCentreY()), fill);
        }
        else
        {
            EXPECT_GT (p.count (selected, selectedSegment), area / 2);
            EXPECT_EQ (p.at (selected.getX() + selected.getWidth() / 5, selected.getCentreY()), selectedSegment);
        }
        // Selector 1 stays enabled either way, on "M".
        EXPECT_GT (p.count (p.cell ("range-1"), selectedSegment), area / 2);
    }
}
