// The master knobs In, Mix and Out drawn whole in their areas at three window sizes: each main knob as
// wide as 0.9 x its height and as high as its area, its caption drawn below the knob inside the area,
// the lock button clear of the Out knob.
#include "tests/ui/editor/EditorTestSupport.h"

struct MasterKnobPixels : qvtest::EditorFixture {};

namespace
{
    /** Pixels clearly lighter than the dark knob face (the caption's light text) inside r. */
    int lightPixels (const juce::Image& image, juce::Rectangle<int> r)
    {
        int n = 0;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.6f)
                    ++n;
        return n;
    }
}

TEST_F (MasterKnobPixels, ThreeWholeCaptionedKnobsAtThreeSizes)
{
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        open (scale);
        auto& master = mainPanel().getMasterSection();
        const auto picture = master.createComponentSnapshot (master.getLocalBounds(), false, 1.0f);

        for (int i = 0; i < 3; ++i)
        {
            auto& knob = master.getKnob (i);
            auto& main = knob.getFxKnob();
            const int h = knob.getHeight();
            SCOPED_TRACE (main.getName());
            EXPECT_EQ (knob.getBounds(), master.getKnobAreas().getRectangle (i));
            EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, (int) (h * 0.9), h));
            EXPECT_TRUE (knob.getLocalBounds().contains (main.getBounds()));

            // The caption sits in the lowest fifth of the knob, where the knob's face does not reach.
            const auto inMaster = main.getBounds() + knob.getPosition();
            const auto captionBand = inMaster.withTop (inMaster.getY() + (int) (0.8f * (float) h));
            EXPECT_GE (lightPixels (picture, captionBand), 1);
            // The face sits above it, with its light pointer cap.
            EXPECT_GE (lightPixels (picture, inMaster.withHeight ((int) (0.75f * (float) h))), 3);
        }

        const auto outKnob = master.getKnob (2).getFxKnob().getBounds() + master.getKnob (2).getPosition();
        EXPECT_FALSE (master.getLockButton().getBounds().intersects (outKnob));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (master.getSwitch (i).getBounds(), master.getSwitchAreas().getRectangle (i));

        editor.reset();
    }
}
