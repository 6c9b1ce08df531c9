// The PM panel as the delay section holds it (built and bound, never parented): its display fed from the
// step-time knobs, ADJ and the multiplier, the SIMPLE parameters it shares, the IDs that name nothing, and
// its layout.
#include "DelaySectionRig.h"
#include <thread>

using Pm = QvTessel_PmDelayPanel;

namespace
{
    struct HiddenPmPanel : ::testing::Test
    {
        qvtest::DelaySectionRig rig;
        Pm& pm = rig.section().getPmPanel();

        juce::StringArray texts()
        {
            rig.settle();
            auto& d = pm.getTimeDisplay();
            return { d.getValueLabel (0).getText(), d.getValueLabel (1).getText() };
        }
        void click (juce::Button& b) { b.triggerClick(); rig.settle(); }
        juce::Slider& knob (int i) { return pm.getKnob (i).getFxKnob(); }
        TimeMulButtonPanel& multiplier() { return pm.getMultiplierSelector(); }

        void expectMultiplier (int index)
        {
            EXPECT_EQ (multiplier().getSelectedIndex(), index);
            for (int i = 0; i < multiplier().getNumSegments(); ++i)
                EXPECT_EQ (multiplier().getSegment (i).getToggleState(), i == index) << i;
        }

        std::vector<float> allParameterValues()
        {
            std::vector<float> values;
            for (auto* p : rig.processor.getParameters())
                values.push_back (p->getValue());
            return values;
        }

        /** Every slider behind a control whose ID names no parameter: main sliders, both slots' sliders and
            the selectors' hidden sliders. */
        std::vector<std::pair<juce::String, juce::Slider*>> unboundSliders()
        {
            std::vector<std::pair<juce::String, juce::Slider*>> all;
            auto addSlots = [&] (const juce::String& what, FxModKnob& a, FxModKnob& b)
            {
                for (auto* slot : { &a, &b })
                {
                    all.emplace_back (what + " depth", &slot->getDepthSlider());
                    all.emplace_back (what + " source", &slot->getSourceSlider());
                }
            };
            for (int i : { Pm::timeA, Pm::adjust, Pm::timeB, Pm::fbB })
            {
                auto& k = pm.getKnob (i);
                all.emplace_back (k.getFxKnob().getName(), &k.getFxKnob());
                addSlots (k.getFxKnob().getName(), k.getModKnob (0), k.getModKnob (1));
            }
            for (int i = 0; i < 2; ++i)
                for (PmDelaySubPanel* sub : { (PmDelaySubPanel*) &pm.getVolPanel (i), (PmDelaySubPanel*) &pm.getPanPanel (i) })
                {
                    all.emplace_back (sub->getCaption(), &sub->getSlider());
                    addSlots (sub->getCaption(), sub->getModKnob (0), sub->getModKnob (1));
                }
            addSlots ("accent", pm.getAccentModKnob (0), pm.getAccentModKnob (1));
            all.emplace_back ("multiplier", &multiplier().getHiddenSlider());
            all.emplace_back ("mode", &pm.getModeSelector().getHiddenSlider());
            return all;
        }
    };
}

TEST_F (HiddenPmPanel, BuiltAndBoundButNeverParentedOrSized)
{
    EXPECT_EQ (pm.getParentComponent(), nullptr);
    EXPECT_TRUE (pm.getBounds().isEmpty());
    // Bound all the same: FB A follows the SIMPLE feedback, and the display has had its first update.
    rig.hostSet ("simpl_fb", 0.25f);
    EXPECT_NEAR (knob (Pm::fbA).getValue(), 0.25, 1e-6);
    EXPECT_EQ (texts(), juce::StringArray ({ "0ms", "0ms" }));
    expectMultiplier (0);
    EXPECT_EQ (pm.getModeSelector().getSelectedIndex(), 0);
}

TEST_F (HiddenPmPanel, MultiplierClicksScaleBothTimesThoughTheHiddenSliderStopsAtOne)
{
    // Step 1 (0.5 ms) at ADJ 1 in both columns; the knobs run 0..1, so 1 is the highest step they reach.
    for (int i : { Pm::timeA, Pm::adjust, Pm::timeB })
        knob (i).setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (texts(), juce::StringArray ({ "0ms", "0ms" }));

    // "x12": the display reads the clicked multiplier at once; then the hidden slider, which could only
    // reach 1, brings the selector back to "x2" without a new display update.
    click (multiplier().getSegment (7));
    EXPECT_EQ (texts(), juce::StringArray ({ "6ms", "6ms" }));
    expectMultiplier (1);
    EXPECT_EQ (multiplier().getHiddenSlider().getValue(), 1.0);

    // "x8": the slider is already at 1 and does not move, so "x8" stays on.
    click (multiplier().getSegment (3));
    EXPECT_EQ (texts(), juce::StringArray ({ "4ms", "4ms" }));
    expectMultiplier (3);

    // A click on the segment that is on changes nothing: no update (the silently moved Time A would show).
    knob (Pm::timeA).setValue (0.0, juce::dontSendNotification);
    click (multiplier().getSegment (3));
    EXPECT_EQ (texts(), juce::StringArray ({ "4ms", "4ms" }));
    expectMultiplier (3);

    // Time A below 1 is step 0; ADJ 0 halves.
    struct Case { double timeA, adj; const char* a; const char* b; };
    for (auto c : { Case { 0.999, 1.0, "0ms", "4ms" }, Case { 1.0, 1.0, "4ms", "4ms" }, Case { 1.0, 0.0, "2ms", "2ms" },
                    Case { 0.5, 0.5, "0ms", "3ms" } })
    {
        knob (Pm::timeA).setValue (c.timeA, juce::sendNotificationSync);
        knob (Pm::adjust).setValue (c.adj, juce::sendNotificationSync);
        EXPECT_EQ (texts(), juce::StringArray ({ c.a, c.b })) << c.timeA << " " << c.adj;
    }
}

TEST_F (HiddenPmPanel, OnlyTheTimeKnobsAndMultiplierClicksUpdateTheDisplay)
{
    for (int i : { Pm::timeA, Pm::adjust, Pm::timeB })
        knob (i).setValue (1.0, juce::sendNotificationSync);
    // "x2" first moves the hidden slider to its top; "x8" then stays on.
    click (multiplier().getSegment (1));
    click (multiplier().getSegment (3));
    ASSERT_EQ (texts(), juce::StringArray ({ "4ms", "4ms" }));
    expectMultiplier (3);

    // Time A moves silently: any update from the controls below would show "0ms".
    knob (Pm::timeA).setValue (0.0, juce::dontSendNotification);
    std::vector<juce::Button*> buttons { &pm.getHoldRevButton (Pm::hold), &pm.getHoldRevButton (Pm::rev),
                                         &pm.getToggle (Pm::inv), &pm.getModeSelector().getSegment (1) };
    for (auto* b : buttons)
        click (*b);
    for (int i : { Pm::fbA, Pm::fbB, Pm::hp, Pm::lp })
        knob (i).setValue (0.6, juce::sendNotificationSync);
    pm.getVolPanel (0).getSlider().setValue (0.3, juce::sendNotificationSync);
    pm.getPanPanel (1).getSlider().setValue (0.3, juce::sendNotificationSync);
    pm.getAccentSlider().setValue (0.3, juce::sendNotificationSync);
    EXPECT_EQ (texts(), juce::StringArray ({ "4ms", "4ms" }));

    knob (Pm::timeB).setValue (1.0, juce::sendNotificationSync);   // no change: no update either
    EXPECT_EQ (texts(), juce::StringArray ({ "4ms", "4ms" }));
    knob (Pm::adjust).setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (texts(), juce::StringArray ({ "0ms", "2ms" }));
}

TEST_F (HiddenPmPanel, HoldAndRevFlipOnlyThemselves)
{
    const auto values = allParameterValues();
    auto& holdButton = pm.getHoldRevButton (Pm::hold);
    auto& revButton = pm.getHoldRevButton (Pm::rev);
    click (holdButton);
    EXPECT_TRUE (holdButton.getToggleState());
    EXPECT_FALSE (revButton.getToggleState());
    click (revButton);   // not a radio pair: Hold stays on
    EXPECT_TRUE (holdButton.getToggleState());
    EXPECT_TRUE (revButton.getToggleState());
    click (holdButton);
    EXPECT_FALSE (holdButton.getToggleState());
    EXPECT_TRUE (revButton.getToggleState());
    EXPECT_FALSE (pm.getToggle (Pm::inv).getToggleState());
    EXPECT_EQ (allParameterValues(), values);
}

TEST_F (HiddenPmPanel, SharedSimpleControlsMoveTheirParametersAndFollowTheHost)
{
    for (auto [i, id] : { std::pair { Pm::fbA, "simpl_fb" }, { Pm::hp, "simpl_hp" }, { Pm::lp, "simpl_lp" } })
    {
        SCOPED_TRACE (id);
        knob (i).setValue (0.3, juce::sendNotificationSync);
        EXPECT_NEAR (rig.value (id), 0.3f, 1e-6f);
        rig.hostSet (id, 0.8f);
        EXPECT_NEAR (knob (i).getValue(), 0.8, 1e-6);
    }
    auto& inv = pm.getToggle (Pm::inv);
    const bool was = inv.getToggleState();
    click (inv);
    EXPECT_EQ (rig.value ("simpl_fbinv"), was ? 0.0f : 1.0f);
    rig.hostSet ("simpl_fbinv", was ? 1.0f : 0.0f);
    EXPECT_EQ (inv.getToggleState(), was);
}

TEST_F (HiddenPmPanel, SharedSimpleControlsFollowHostChangesFromAnotherThread)
{
    rig.hostSet ("simpl_fbinv", 0.0f);
    std::thread host ([this]
    {
        for (auto id : { "simpl_fb", "simpl_hp", "simpl_lp" })
            rig.param (id).setValueNotifyingHost (0.2f);
        rig.param ("simpl_fbinv").setValueNotifyingHost (1.0f);
    });
    host.join();

    EXPECT_TRUE (qvtest::pumpUntil ([&]
    {
        for (int i : { Pm::fbA, Pm::hp, Pm::lp })
            if (std::abs (knob (i).getValue() - knob (i).proportionOfLengthToValue (0.2)) > 1e-5)
                return false;
        return pm.getToggle (Pm::inv).getToggleState();
    }));
}

TEST_F (HiddenPmPanel, UnknownIdsLeaveControlsUnboundOnZeroToOne)
{
    const auto values = allParameterValues();
    ASSERT_EQ (values.size(), 122u);

    for (auto [what, slider] : unboundSliders())
    {
        EXPECT_EQ (slider->getRange(), juce::Range<double> (0.0, 1.0)) << what;
        EXPECT_EQ (slider->getInterval(), 0.0) << what;
        slider->setValue (0.7, juce::sendNotificationSync);
    }
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE (pm.getVolPanel (i).isBound());
        EXPECT_FALSE (pm.getPanPanel (i).isBound());
    }
    // The accent (the GROOVE accent's ID) keeps its own step.
    auto& accent = pm.getAccentSlider();
    EXPECT_FALSE (pm.hasAccentAttachment());
    EXPECT_EQ (accent.getRange(), juce::Range<double> (0.0, 1.0));
    EXPECT_EQ (accent.getInterval(), 0.01);
    accent.setValue (0.456, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (accent.getValue(), 0.46);

    for (auto* b : { &pm.getHoldRevButton (Pm::hold), &pm.getHoldRevButton (Pm::rev), &multiplier().getSegment (5),
                     &pm.getModeSelector().getSegment (1) })
        click (*b);
    rig.settle();
    EXPECT_EQ (allParameterValues(), values);
}

TEST_F (HiddenPmPanel, ClearRequestOnlyFromInsideAnEditor)
{
    auto& flag = rig.processor.getDelayParams().bufferClearRequest;
    Pm placed;
    flag.store (false);
    click (placed.getClearButton());   // on its own: nothing
    EXPECT_FALSE (flag.load());

    rig.editor.addAndMakeVisible (placed);
    click (placed.getClearButton());
    EXPECT_TRUE (flag.load());
    rig.editor.removeChildComponent (&placed);
}

TEST (PmPanelLayout, At500x300)
{
    using R = juce::Rectangle<int>;
    Pm panel;
    panel.setSize (500, 300);

    EXPECT_EQ (panel.getSeparator().getBounds(), juce::Rectangle<float> (284.5f, 15.0f, 1.0f, 270.0f));
    const R knobs[] = { { 26, 40, 59, 114 }, { 113, 40, 59, 114 }, { 200, 40, 59, 114 },
                        { 329, 40, 60, 117 }, { 395, 40, 60, 117 }, { 329, 165, 60, 117 }, { 395, 165, 60, 117 } };
    for (int i = 0; i < Pm::numKnobs; ++i)
        EXPECT_EQ (panel.getKnob (i).getBounds(), knobs[i]) << i;
    EXPECT_EQ (panel.getTimeDisplay().getBounds(), R (37, 163, 211, 57));
    EXPECT_EQ (panel.getModeSelector().getBounds(), R (30, 234, 37, 55));
    EXPECT_EQ (panel.getMultiplierSelector().getBounds(), R (71, 234, 143, 55));
    EXPECT_EQ (panel.getHoldRevButton (Pm::hold).getBounds(), R (218, 234, 37, 27));
    EXPECT_EQ (panel.getHoldRevButton (Pm::rev).getBounds(), R (218, 261, 37, 27));
    EXPECT_EQ (panel.getSectionLabel (0).getBounds(), R (93, 12, 99, 21));
    EXPECT_EQ (panel.getSectionLabel (1).getBounds(), R (344, 12, 97, 21));
    EXPECT_EQ (panel.getFrameRects().getRectangle (0), R (320, 40, 144, 117));
    EXPECT_EQ (panel.getFrameRects().getRectangle (1), R (320, 165, 144, 117));
    EXPECT_EQ (panel.getClearButton().getBounds(), R (443, 12, 23, 21));
    EXPECT_EQ (panel.getToggle (Pm::inv).getBounds(), R (315, 12, 23, 21));
    EXPECT_EQ (panel.getVolPanel (0).getBounds(), R (292, 38, 21, 142));
    EXPECT_EQ (panel.getVolPanel (1).getBounds(), R (471, 38, 21, 142));
    EXPECT_EQ (panel.getPanPanel (0).getBounds(), R (292, 194, 21, 97));
    EXPECT_EQ (panel.getPanPanel (1).getBounds(), R (471, 194, 21, 97));
    // The four squares beside the knobs, which no child takes.
    const R squares[] = { { 5, 79, 16, 16 }, { 5, 99, 16, 16 }, { 177, 79, 16, 16 }, { 177, 99, 16, 16 } };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getToggleRects().getRectangle (i), squares[i]) << i;

    // Never placed.
    for (juce::Component* c : { (juce::Component*) &panel.getIconLabel(), (juce::Component*) &panel.getAccentSlider(),
                                (juce::Component*) &panel.getAccentLabel(), (juce::Component*) &panel.getAccentModKnob (0),
                                (juce::Component*) &panel.getAccentModKnob (1), (juce::Component*) &panel.getToggle (1),
                                (juce::Component*) &panel.getToggle (2), (juce::Component*) &panel.getToggle (3) })
        EXPECT_TRUE (c->getBounds().isEmpty());
    // The spare toggles are not even children, and have no text.
    for (int i = 1; i < Pm::numToggles; ++i)
    {
        EXPECT_EQ (panel.getToggle (i).getParentComponent(), nullptr) << i;
        EXPECT_TRUE (panel.getToggle (i).getButtonText().isEmpty()) << i;
    }
}

TEST (PmPanelLayout, TooNarrowForTheSquaresLeavesInvWithoutBounds)
{
    // One pixel wide, the first knob starts at 0 and the squares have no side: the Inv rectangle (still
    // 23 x 21) moves up to the list's first entry, and Inv gets none.
    Pm panel;
    panel.setSize (500, 300);
    ASSERT_FALSE (panel.getToggle (Pm::inv).getBounds().isEmpty());
    panel.setSize (1, 300);
    EXPECT_EQ (panel.getToggleRects().getNumRectangles(), 1);
    EXPECT_TRUE (panel.getToggle (Pm::inv).getBounds().isEmpty());
}
