// The PM panel's parts on their own: the mode and multiplier selectors and the volume and pan sub-panels.
#include "support/MessagePump.h"
#include "plugin/PluginProcessor.h"
#include "ui/delaymodes/QvTessel_PmDelayPanel.h"
#include <gtest/gtest.h>

namespace
{
    using R = juce::Rectangle<int>;

    void click (juce::Button& b)
    {
        b.triggerClick();
        qvtest::dispatchPendingMessages();
    }
}

TEST (PmSelectors, LayoutsAt37x55And143x55)
{
    PmModeButton mode;
    mode.setSize (37, 55);
    EXPECT_EQ (mode.getSegment (0).getBounds(), R (0, 0, 37, 27));
    EXPECT_EQ (mode.getSegment (1).getBounds(), R (0, 27, 37, 27));

    TimeMulButtonPanel multiplier;
    multiplier.setSize (143, 55);
    const int xs[] = { 3, 37, 71, 105 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (multiplier.getSegment (i).getBounds(), R (xs[i % 4], i < 4 ? 1 : 27, 34, 26)) << i;

    // Too small for a segment: no rectangle, and the segments keep their bounds.
    multiplier.setSize (5, 55);
    EXPECT_TRUE (multiplier.getSegmentRects().isEmpty());
    EXPECT_EQ (multiplier.getSegment (7).getBounds(), R (105, 27, 34, 26));
}

TEST (PmSelectors, SegmentsAndHiddenSliders)
{
    PmModeButton mode;
    TimeMulButtonPanel multiplier;
    EXPECT_EQ (mode.getSegmentNames(), juce::StringArray ({ "Vintage", "Modern" }));
    EXPECT_EQ (multiplier.getSegmentNames(), juce::StringArray ({ "x1", "x2", "x4", "x8", "x1.5", "x3", "x6", "x12" }));
    for (SegmentedSelector* s : { (SegmentedSelector*) &mode, (SegmentedSelector*) &multiplier })
    {
        EXPECT_EQ (s->getHiddenSlider().getName(), "Time Range");
        EXPECT_EQ (s->getHiddenSlider().getParentComponent(), nullptr);
        EXPECT_EQ (s->getSelectedIndex(), 0);
        for (int i = 0; i < s->getNumSegments(); ++i)
            EXPECT_FALSE (s->getSegment (i).getToggleState()) << i;   // none on until bound
    }

    // The multiplier's segment index is the index into the multiplier table, text for text.
    for (int i = 0; i < PmTimeMultipliers::numMultipliers; ++i)
        EXPECT_EQ (multiplier.getSegmentNames()[i].substring (1).getFloatValue(), PmTimeMultipliers::values[i]) << i;
}

TEST (PmSelectors, MultiplierOutsideAPmPanelStillWritesItsSlider)
{
    // No PM panel above: the click is written and nothing else is asked for.
    TimeMulButtonPanel multiplier;
    multiplier.getHiddenSlider().setRange (0.0, 10.0, 1.0);
    click (multiplier.getSegment (6));
    EXPECT_EQ (multiplier.getSelectedIndex(), 6);
    EXPECT_EQ (multiplier.getHiddenSlider().getValue(), 6.0);

    // A value beyond the last segment selects the last one.
    multiplier.getHiddenSlider().setValue (10.0, juce::sendNotificationSync);
    qvtest::dispatchPendingMessages();
    EXPECT_EQ (multiplier.getSelectedIndex(), 7);
    EXPECT_TRUE (multiplier.getSegment (7).getToggleState());
}

namespace
{
    struct SubLayout { R caption, slider, knob0, knob1; };

    void expectLayout (PmDelaySubPanel& p, const SubLayout& l)
    {
        EXPECT_EQ (p.getCaptionRect(), l.caption);
        EXPECT_EQ (p.getSlider().getBounds(), l.slider);
        EXPECT_EQ (p.getModKnob (0).getBounds(), l.knob0);
        EXPECT_EQ (p.getModKnob (1).getBounds(), l.knob1);
    }
}

TEST (PmSubPanels, LayoutsAt21x97And21x142)
{
    PmDelayPanPanel pan;
    pan.setSize (21, 97);
    expectLayout (pan, { { 0, 0, 21, 12 }, { 0, 16, 21, 42 }, { 1, 58, 19, 19 }, { 1, 77, 19, 19 } });

    PmDelayVolPanel vol;
    vol.setSize (21, 142);
    expectLayout (vol, { { 0, 0, 21, 14 }, { 0, 14, 21, 88 }, { 1, 103, 19, 19 }, { 1, 123, 19, 19 } });

    // Two pixels wide: no slot rectangle, and the slots keep their bounds.
    for (PmDelaySubPanel* p : { (PmDelaySubPanel*) &pan, (PmDelaySubPanel*) &vol })
    {
        const auto before0 = p->getModKnob (0).getBounds(), before1 = p->getModKnob (1).getBounds();
        p->setSize (2, 142);
        EXPECT_EQ (p->getModKnobRects().getNumRectangles(), 0);
        EXPECT_EQ (p->getModKnob (0).getBounds(), before0);
        EXPECT_EQ (p->getModKnob (1).getBounds(), before1);
        EXPECT_EQ (p->getSlider().getWidth(), 2);
    }

    // Too short for the two slots: the slider gets no height.
    vol.setSize (21, 40);
    EXPECT_EQ (vol.getSlider().getHeight(), 0);
}

TEST (PmSubPanels, CaptionsAndBindingToIdsWithSlots)
{
    // The processor outlives the sub-panels' attachments.
    QvtesselAudioProcessor processor;
    PmDelayPanPanel pan;
    PmDelayVolPanel vol;
    EXPECT_EQ (pan.getCaption(), "Pan A");
    EXPECT_EQ (vol.getCaption(), "Vol A");

    // Bound to an ID that names a parameter, the slider and both slots reach it and its slot IDs.
    auto& state = processor.getValueTreeState();
    vol.attachToParameter (state, "simpl_fb");
    EXPECT_TRUE (vol.isBound());
    vol.getSlider().setValue (0.5, juce::sendNotificationSync);
    EXPECT_NEAR (state.getParameter ("simpl_fb")->convertFrom0to1 (state.getParameter ("simpl_fb")->getValue()), 0.5f, 1e-6f);
    for (int n = 1; n <= 2; ++n)
    {
        auto* depth = state.getParameter ("simpl_fb_moddep" + juce::String (n));
        auto* source = state.getParameter ("simpl_fb_modsrc" + juce::String (n));
        ASSERT_TRUE (depth != nullptr && source != nullptr);
        depth->setValueNotifyingHost (depth->convertTo0to1 (0.25f));
        source->setValueNotifyingHost (source->convertTo0to1 ((float) n + 2.0f));
        EXPECT_NEAR (vol.getModKnob (n - 1).getDepth(), 0.25, 1e-6) << n;
        EXPECT_EQ (vol.getModKnob (n - 1).getSourceSlider().getValue(), n + 2.0) << n;
    }

    // An ID that names nothing: unbound on 0..1.
    pan.attachToParameter (state, "pm_pana");
    EXPECT_FALSE (pan.isBound());
    EXPECT_EQ (pan.getSlider().getRange(), juce::Range<double> (0.0, 1.0));
}

TEST (PmTimeDisplay, LayoutAt211x57AndNoPanelAbove)
{
    const int tablesBefore = SharedObjectHolder<PmStepTimeTable>::getUseCount();
    {
        PmDelayTimeDispPanel display (nullptr);
        EXPECT_EQ (SharedObjectHolder<PmStepTimeTable>::getUseCount(), tablesBefore + 1);   // held while it lives

        display.setSize (211, 57);
        const R captions[] = { { 28, 7, 48, 12 }, { 133, 7, 48, 12 } };
        const R labels[] = { { 9, 25, 86, 26 }, { 114, 25, 86, 26 } };
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (display.getCaptionRects().getRectangle (i), captions[i]) << i;
            EXPECT_EQ (display.getValueLabel (i).getBounds(), labels[i]) << i;
        }

        // No PM panel above: an update leaves the texts as they are.
        display.triggerAsyncUpdate();
        qvtest::dispatchPendingMessages();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (display.getValueLabel (i).getText(), "-----") << i;
    }
    EXPECT_EQ (SharedObjectHolder<PmStepTimeTable>::getUseCount(), tablesBefore);
}
