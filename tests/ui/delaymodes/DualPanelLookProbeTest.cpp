// The look harness's picture of the hidden DUAL panel, bound to a processor, at the delay section's size at
// 100 % and 200 %, with delay 1's Sync off and on: probes placed from the children's bounds the sheet names.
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

        /** How many pixels of the rectangle have exactly the colour. */
        int count (juce::Rectangle<int> r, juce::Colour colour) const
        {
            int n = 0;
            for (int y = r.getY(); y < r.getBottom(); ++y)
                for (int x = r.getX(); x < r.getRight(); ++x)
                    n += at (x, y) == colour ? 1 : 0;
            return n;
        }
    };

    Picture render (float scale, bool sync1)
    {
        lookshot::ProcessorEnv env;
        env.processor().getValueTreeState().getParameter ("simpl_timel_sync")->setValueNotifyingHost (sync1 ? 1.0f : 0.0f);
        Picture p;
        auto* c = lookshot::findCase ("dual");
        if (c == nullptr || ! c->renderSheet)
        {
            ADD_FAILURE() << "no sheet case dual";
            return p;
        }
        const auto sheet = c->renderSheet (env, scale);
        p.image = sheet.image;
        for (auto& [state, r] : sheet.cells)
            p.cells[state] = r;
        return p;
    }

    bool isGreenField (juce::Colour c) { return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40; }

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
        EXPECT_EQ (p.image.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));

        // Panel fill left of the display; frame fill between the frame's edge and FB1.
        const auto display = p.cell ("display");
        EXPECT_EQ (p.at (display.getX() / 2, display.getCentreY()), fill);
        const auto fb = p.cell ("fb"), frame = p.cell ("frame-0");
        ASSERT_GT (fb.getX() - frame.getX(), 1);
        EXPECT_EQ (p.at ((frame.getX() + fb.getX()) / 2, fb.getCentreY()), juce::Colour (0xffc8c8bc));

        // The display: dark corners, green between the value labels, dark green text in both labels.
        EXPECT_EQ (p.at (display.getX(), display.getY()), juce::Colour (0xff202020));
        EXPECT_EQ (p.at (display.getRight() - 1, display.getBottom() - 1), juce::Colour (0xff202020));
        const auto a = p.cell ("value-0"), b = p.cell ("value-1");
        EXPECT_TRUE (isGreenField (p.at ((a.getRight() + b.getX()) / 2, a.getCentreY())));
        for (auto label : { a, b })
        {
            juce::Colour darkest (0xffffffff);
            for (int y = label.getY(); y < label.getBottom(); ++y)
                for (int x = label.getX(); x < label.getRight(); ++x)
                    if (p.at (x, y).getPerceivedBrightness() < darkest.getPerceivedBrightness())
                        darkest = p.at (x, y);
            EXPECT_NEAR (darkest.getRed(), 0x1f, 16);
            EXPECT_NEAR (darkest.getGreen(), 0x5e, 16);
            EXPECT_NEAR (darkest.getBlue(), 0x40, 16);
        }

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
