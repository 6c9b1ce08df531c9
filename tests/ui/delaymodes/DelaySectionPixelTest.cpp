// Pixels of the delay section in the real editor and of the BYPASS panel's harness case, probed at
// places taken from the children's bounds (the same probes qv_editorshot runs on the window capture).
#include "DelaySectionRig.h"
#include "tools/editorshot/DelaySectionProbes.h"
#include "ui/controls/looks/LookSheet.h"

namespace
{
    // Returns one text per failed probe, so an empty list is a pass. Updates are settled before
    // the snapshot, or it could show the state before the last parameter change. The current mode
    // tells the probes which picture to expect.
    juce::StringArray probeEditor (qvtest::DelaySectionRig& rig)
    {
        rig.settle();
        const auto image = rig.editor.createComponentSnapshot (rig.editor.getLocalBounds());
        return delayprobes::check (rig.section(), (int) rig.value ("delaymode"), rig.editor, image);
    }
}

TEST (DelaySectionPixels, SimplePanelAtScalesOneAndTwo)
{
    struct Case { const char* name; int width, height; std::vector<std::pair<const char*, float>> settings; };
    const Case cases[] = {
        { "defaults", 950, 390, {} },
        { "left synced: Sync on, range disabled", 950, 390, { { "simpl_timel_sync", 1.0f } } },
        { "unlinked, right synced", 1900, 780, { { "simpl_unlink", 1.0f }, { "simpl_timer_sync", 1.0f } } },
        { "defaults at 2", 1900, 780, {} },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new rig per case keeps one case's settings out of the next.
        qvtest::DelaySectionRig rig;
        rig.editor.setSize (c.width, c.height);
        for (auto& [id, v] : c.settings)
            rig.hostSet (id, v);
        // Joined into one string, so a failure prints the probes that missed.
        EXPECT_EQ (probeEditor (rig).joinIntoString ("\n"), "");
    }
}

TEST (DelaySectionPixels, OnlyTheSectionFillAtModeThree)
{
    qvtest::DelaySectionRig rig;
    rig.hostSet ("delaymode", 3.0f);
    EXPECT_EQ (probeEditor (rig).joinIntoString ("\n"), "");
}

TEST (DelaySectionPixels, ProbesTellAFlatPictureFromThePanel)
{
    qvtest::DelaySectionRig rig;
    // The counter-check to the tests above: a picture of one flat colour must fail at least three
    // probes, or their empty results would mean little.
    for (auto flat : { 0xffdbdbceu, 0xff4e4e49u })
    {
        juce::Image image (juce::Image::ARGB, rig.editor.getWidth(), rig.editor.getHeight(), true);
        image.clear (image.getBounds(), juce::Colour (flat));
        EXPECT_GE (delayprobes::check (rig.section(), 0, rig.editor, image).size(), 3);
    }
}

TEST (DelaySectionPixels, BypassCaseIsAccentWithADarkerEdge)
{
    const qvtest::RootLookScope fonts;
    qvtest::CaseSheet sheet ("bypass");
    const auto image = sheet.snap ("panel");
    // Fixes the width first, so that x = 548 below is the last column.
    ASSERT_EQ (image.getWidth(), 549);
    EXPECT_EQ (image.getPixelAt (274, 137), juce::Colour (0xff3cb37a));
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xff3cb37a));
    // Corners and edge midpoints carry the darker colour while (1, 1) is already accent, so the
    // edge is one pixel wide.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (548, 137), juce::Point<int> (274, 274), juce::Point<int> (0, 274) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (0xff216343)) << p.toString();
}
