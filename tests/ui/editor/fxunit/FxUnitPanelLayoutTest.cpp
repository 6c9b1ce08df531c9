// The FX-unit panel's layout at a wide, a small and a narrow size, and where its children go.
#include "ui/editor/fxunit/QvFx_MainPanel2.h"
#include <gtest/gtest.h>

using R = juce::Rectangle<int>;

namespace
{
    // Copies the list into a vector so that EXPECT_EQ compares count, order and each rectangle;
    // the same region split or ordered differently would fail.
    std::vector<R> rects (const juce::RectangleList<int>& list)
    {
        return { list.begin(), list.end() };
    }
}

TEST (FxUnitPanelLayout, AreasAtThreeSizes)
{
    // A row without knobs is checked for its steps and selector alone, and an empty aux skips just
    // that comparison, so blank fields there mean "not checked" and not "expected empty".
    struct Case
    {
        int w, h;
        R power, selector, slider, label;
        std::vector<R> steps, aux, knobs, buttons;
    };

    const auto knobRow = [] (std::initializer_list<int> xs, int y, int w, int h)
    {
        std::vector<R> v;
        for (int x : xs)
            v.push_back ({ x, y, w, h });
        return v;
    };
    // Four rectangles whose tops lie step apart: y 74, step 42 and height 34 give tops at 74, 116,
    // 158 and 200 with gaps of 8.
    const auto buttonColumn = [] (int x, int y, int w, int h, int step)
    {
        std::vector<R> v;
        for (int j = 0; j < 4; ++j)
            v.push_back ({ x, y + j * step, w, h });
        return v;
    };

    const Case cases[] = {
        { 800, 250, { 157, 13, 36, 36 }, { 257, 13, 303, 36 }, { 686, 25, 100, 216 }, { 32, 13, 81, 36 },
          { { 214, 13, 27, 36 }, { 576, 13, 27, 36 } }, { { 632, 13, 36, 36 } },
          knobRow ({ 145, 279, 413, 547 }, 65, 121, 178), buttonColumn (29, 74, 87, 34, 42) },
        { 350, 120, { 69, 6, 18, 18 }, { 116, 6, 119, 18 }, { 295, 12, 46, 101 }, { 15, 6, 34, 18 },
          { { 97, 6, 13, 18 }, { 241, 6, 13, 18 } }, {},
          knobRow ({ 65, 122, 179, 236 }, 32, 52, 85), buttonColumn (12, 36, 41, 16, 20) },
        // Narrow: the step areas overlap, the list clips the second against the first and the selector
        // shrinks to nothing.
        { 400, 300, {}, { 186, 15, 0, 44 }, {}, {},
          { { 153, 15, 33, 44 }, { 186, 15, 26, 44 } }, {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        QvFx_MainPanel2 panel;
        // JUCE calls resized() inside setSize when the size changes, so the areas can be read at
        // once without running the message loop.
        panel.setSize (c.w, c.h);

        EXPECT_EQ (rects (panel.getStepAreas()), c.steps);
        EXPECT_EQ (panel.getSelectorArea(), c.selector);
        if (c.knobs.empty())
            continue;

        EXPECT_EQ (panel.getPowerArea(), c.power);
        EXPECT_EQ (panel.getSliderArea(), c.slider);
        EXPECT_EQ (panel.getLabelArea(), c.label);
        if (! c.aux.empty())
            EXPECT_EQ (rects (panel.getAuxAreas()), c.aux);
        EXPECT_EQ (rects (panel.getKnobAreas()), c.knobs);
        EXPECT_EQ (rects (panel.getButtonAreas()), c.buttons);
    }
}

TEST (FxUnitPanelLayout, ChildrenTakeTheirAreasAndTheHiddenOnesNone)
{
    QvFx_MainPanel2 panel;
    panel.setSize (800, 250);

    EXPECT_EQ (panel.getPowerButton().getBounds(), panel.getPowerArea());
    EXPECT_EQ (panel.getTypeSelector().getBounds(), panel.getSelectorArea());
    EXPECT_EQ (panel.getSliderUnit().getBounds(), panel.getSliderArea());
    EXPECT_EQ (panel.getButtonColumnLabel().getBounds(), panel.getLabelArea());
    // At this size the aux list has a single rectangle, which belongs to button 0; aux button 1 is
    // among the children without an area below.
    EXPECT_EQ (panel.getAuxButton (0).getBounds(), panel.getAuxAreas().getRectangle (0));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panel.getKnobUnit (i).getBounds(), panel.getKnobAreas().getRectangle (i));
        EXPECT_EQ (panel.getUnitButton (i).getBounds(), panel.getButtonAreas().getRectangle (i));
    }
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ (panel.getTypeStepButton (k).getBounds(), panel.getStepAreas().getRectangle (k));

    // The casts give the list one element type, whatever class each button has. Empty bounds keep
    // these children from being drawn or hit by the mouse.
    for (juce::Component* c : { (juce::Component*) &panel.getDragButton(), (juce::Component*) &panel.getPresetButton(),
                                (juce::Component*) &panel.getSpareButton(), (juce::Component*) &panel.getAuxButton (1) })
        EXPECT_TRUE (c->getBounds().isEmpty());
}

TEST (FxUnitPanelLayout, TinyAndEmptySizesLayOutWithoutNegativeSizes)
{
    // The first element spells out std::pair so that the list's type can be deduced; the other
    // braces then convert to it.
    for (auto [w, h] : { std::pair { 0, 0 }, { 1, 1 }, { 20, 400 }, { 400, 5 } })
    {
        QvFx_MainPanel2 panel;
        panel.setSize (w, h);
        // Zero width or height is accepted for these single areas; what must not happen is a
        // margin larger than the panel turning a size negative.
        for (auto r : { panel.getPowerArea(), panel.getSelectorArea(), panel.getSliderArea(), panel.getLabelArea(),
                        panel.getTitleArea(), panel.getBodyArea() })
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << w << " x " << h << ": " << r.toString();
        // The lists are held to a stricter rule: they may be shorter or empty at these sizes, but
        // a rectangle they do contain must have a real area. RectangleList itself skips empty
        // rectangles when they are added, so an index can stand for a different child once one has
        // dropped out.
        for (auto* list : { &panel.getKnobAreas(), &panel.getButtonAreas(), &panel.getAuxAreas(), &panel.getStepAreas() })
            for (auto r : *list)
                EXPECT_FALSE (r.isEmpty());
    }
}
