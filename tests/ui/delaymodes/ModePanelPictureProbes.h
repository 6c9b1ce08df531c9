#pragma once

#include "support/LookPicture.h"

namespace qvtest
{
    inline bool isGreenField (juce::Colour c) { return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40; }

    /** The probes every mode panel's picture passes: its size; the panel fill left of the display and the
        frame fill between the frame's edge and the first feedback knob; the display's dark corners, green
        between each pair of its value labels and dark green text in each label. */
    inline void expectModePanelPicture (const LookPicture& p, int w, int h, int values)
    {
        EXPECT_EQ (p.image.getBounds(), juce::Rectangle<int> (0, 0, w, h));

        const auto display = p.cell ("display");
        EXPECT_EQ (p.at (display.getX() / 2, display.getCentreY()), juce::Colour (0xffdbdbce));
        const auto fb = p.cell ("fb"), frame = p.cell ("frame-0");
        ASSERT_GT (fb.getX() - frame.getX(), 1);
        EXPECT_EQ (p.at ((frame.getX() + fb.getX()) / 2, fb.getCentreY()), juce::Colour (0xffc8c8bc));

        EXPECT_EQ (p.at (display.getX(), display.getY()), juce::Colour (0xff202020));
        EXPECT_EQ (p.at (display.getRight() - 1, display.getBottom() - 1), juce::Colour (0xff202020));
        for (int i = 0; i + 1 < values; ++i)
        {
            const auto a = p.cell ("value-" + juce::String (i)), b = p.cell ("value-" + juce::String (i + 1));
            EXPECT_TRUE (isGreenField (p.at ((a.getRight() + b.getX()) / 2, a.getCentreY()))) << i;
        }
        for (int i = 0; i < values; ++i)
        {
            const auto darkest = p.darkest (p.cell ("value-" + juce::String (i)));
            EXPECT_NEAR (darkest.getRed(), 0x1f, 16) << i;
            EXPECT_NEAR (darkest.getGreen(), 0x5e, 16) << i;
            EXPECT_NEAR (darkest.getBlue(), 0x40, 16) << i;
        }
    }
}
