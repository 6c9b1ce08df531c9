// The look harness's picture of the hidden PM panel, bound to a processor, at the delay section's size at
// 100 % and 200 %: probes placed from the children's bounds the sheet names.
#include "tools/lookshot/LookShotSupport.h"
#include "plugin/PluginProcessor.h"
#include <gtest/gtest.h>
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
        juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

        /** The darkest pixel inside r. */
        juce::Colour darkest (juce::Rectangle<int> r) const
        {
            juce::Colour d (0xffffffff);
            for (int y = r.getY(); y < r.getBottom(); ++y)
                for (int x = r.getX(); x < r.getRight(); ++x)
                    if (at (x, y).getPerceivedBrightness() < d.getPerceivedBrightness())
                        d = at (x, y);
            return d;
        }
    };

    Picture render (float scale)
    {
        lookshot::ProcessorEnv env;
        Picture p;
        auto* c = lookshot::findCase ("pm");
        if (c == nullptr || ! c->renderSheet)
        {
            ADD_FAILURE() << "no sheet case pm";
            return p;
        }
        const auto sheet = c->renderSheet (env, scale);
        p.image = sheet.image;
        for (auto& [state, r] : sheet.cells)
            p.cells[state] = r;
        return p;
    }

    bool isGreenField (juce::Colour c) { return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40; }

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
        const auto p = render (c.scale);
        ASSERT_TRUE (p.image.isValid());
        EXPECT_EQ (p.image.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));

        // Panel fill left of the display; frame fill between the frame's edge and FB A.
        const auto display = p.cell ("display");
        EXPECT_EQ (p.at (display.getX() / 2, display.getCentreY()), juce::Colour (0xffdbdbce));
        const auto fb = p.cell ("fb"), frame = p.cell ("frame-0");
        ASSERT_GT (fb.getX() - frame.getX(), 1);
        EXPECT_EQ (p.at ((frame.getX() + fb.getX()) / 2, fb.getCentreY()), juce::Colour (0xffc8c8bc));

        // The display: dark corners, green between the value labels, dark green text in both labels.
        EXPECT_EQ (p.at (display.getX(), display.getY()), juce::Colour (0xff202020));
        EXPECT_EQ (p.at (display.getRight() - 1, display.getBottom() - 1), juce::Colour (0xff202020));
        const auto a = p.cell ("value-0"), b = p.cell ("value-1");
        EXPECT_TRUE (isGreenField (p.at ((a.getRight() + b.getX()) / 2, a.getCentreY())));
        for (auto label : { a, b })
            expectNear (p.darkest (label), 0xff1f5e40, 16, "value text");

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
