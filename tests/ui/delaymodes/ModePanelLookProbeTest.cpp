// The look harness's pictures of the hidden GRAIN and GROOVE panels, bound to a processor (PingPong on), at
// the delay section's size at 100 % and 200 %: probes placed from the children's bounds the sheet names.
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
    };

    Picture render (const juce::String& name, float scale)
    {
        lookshot::ProcessorEnv env;
        Picture p;
        auto* c = lookshot::findCase (name);
        if (c == nullptr || ! c->renderSheet)
        {
            ADD_FAILURE() << "no sheet case " << name;
            return p;
        }
        const auto sheet = c->renderSheet (env, scale);
        p.image = sheet.image;
        for (auto& [state, r] : sheet.cells)
            p.cells[state] = r;
        return p;
    }

    bool isGreenField (juce::Colour c) { return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40; }
}

TEST (ModePanelLookProbe, GrainAndGrooveAtTheSectionsSizes)
{
    const lookshot::RootLookScope fonts;
    struct Case { const char* name; float scale; int w, h; int values; };
    for (auto c : { Case { "grain", 1.0f, 549, 275, 3 }, Case { "grain", 2.0f, 1100, 550, 3 },
                    Case { "groove", 1.0f, 549, 275, 2 }, Case { "groove", 2.0f, 1100, 550, 2 } })
    {
        SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (c.scale));
        const auto p = render (c.name, c.scale);
        ASSERT_TRUE (p.image.isValid());
        EXPECT_EQ (p.image.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));

        // Panel fill left of the display; frame fill between the frame's edge and FB.
        const auto display = p.cell ("display");
        EXPECT_EQ (p.at (display.getX() / 2, display.getCentreY()), juce::Colour (0xffdbdbce));
        const auto fb = p.cell ("fb"), frame = p.cell ("frame-0");
        ASSERT_GT (fb.getX() - frame.getX(), 1);
        EXPECT_EQ (p.at ((frame.getX() + fb.getX()) / 2, fb.getCentreY()), juce::Colour (0xffc8c8bc));

        // The display: dark corner, green gradient between the value labels, dark green text in each label.
        EXPECT_EQ (p.at (display.getX(), display.getY()), juce::Colour (0xff202020));
        EXPECT_EQ (p.at (display.getRight() - 1, display.getBottom() - 1), juce::Colour (0xff202020));
        for (int i = 0; i + 1 < c.values; ++i)
        {
            const auto a = p.cell ("value-" + juce::String (i)), b = p.cell ("value-" + juce::String (i + 1));
            EXPECT_TRUE (isGreenField (p.at ((a.getRight() + b.getX()) / 2, a.getCentreY()))) << i;
        }
        for (int i = 0; i < c.values; ++i)
        {
            const auto label = p.cell ("value-" + juce::String (i));
            juce::Colour darkest (0xffffffff);
            for (int y = label.getY(); y < label.getBottom(); ++y)
                for (int x = label.getX(); x < label.getRight(); ++x)
                    if (p.at (x, y).getPerceivedBrightness() < darkest.getPerceivedBrightness())
                        darkest = p.at (x, y);
            EXPECT_NEAR (darkest.getRed(), 0x1f, 16) << i;
            EXPECT_NEAR (darkest.getGreen(), 0x5e, 16) << i;
            EXPECT_NEAR (darkest.getBlue(), 0x40, 16) << i;
        }

        // PingPong is on ("simpl_pingpong"): most of its body is the on colour.
        const auto pingPong = p.cell ("pingpong");
        ASSERT_FALSE (pingPong.isEmpty());
        int on = 0;
        for (int y = pingPong.getY(); y < pingPong.getBottom(); ++y)
            for (int x = pingPong.getX(); x < pingPong.getRight(); ++x)
                on += p.at (x, y) == juce::Colour (0xff3cb37a) ? 1 : 0;
        EXPECT_GT (on, pingPong.getWidth() * pingPong.getHeight() / 3);
    }
}
