// The GRAIN and GROOVE panels as the delay section holds them (built and bound, never parented): their
// displays fed from their controls, the SIMPLE parameters they share, and the IDs that name nothing.
#include "DelaySectionRig.h"
#include <thread>

using Grain = QvTessel_GrainDelayPanel;
using Groove = QvTessel_GrooveDelayPanel;

namespace
{
    // Works for any number of columns, so comparing the whole array also checks how many the
    // display has: three for GRAIN, two for GROOVE. It does not run pending updates; the fixture's
    // wrappers do that first.
    juce::StringArray textsOf (ColumnTimeDispPanel& d)
    {
        juce::StringArray texts;
        for (int i = 0; i < d.getNumColumns(); ++i)
            texts.add (d.getValueLabel (i).getText());
        return texts;
    }

    // Fixture around the section's GRAIN and GROOVE panels. Both stay alive together and share
    // parameters, so a control moved on one can move its counterpart on the other. The rig is
    // declared first because the two references are taken from it.
    struct HiddenPanels : ::testing::Test
    {
        qvtest::DelaySectionRig rig;
        Grain& grain = rig.section().getGrainPanel();
        Groove& groove = rig.section().getGroovePanel();

        // Pending updates are run before the labels are read, since a control only requests a
        // refresh and the display carries it out later.
        juce::StringArray grainTexts()  { rig.settle(); return textsOf (grain.getTimeDisplay()); }
        juce::StringArray grooveTexts() { rig.settle(); return textsOf (groove.getTimeDisplay()); }
        // triggerClick() posts a message, so the click takes effect during settle() and not
        // before.
        void click (juce::Button& b) { b.triggerClick(); rig.settle(); }

        /** A bound control of either panel and the parameter it shares. */
        struct Bound { juce::Slider* slider; juce::Button* button; const char* id; };

        // Sixteen entries, nine from GRAIN and seven from GROOVE. Parameters that both panels
        // share, such as simpl_fb, appear twice with different controls. GROOVE has no entry for
        // its time or Sync, whose IDs name no parameter. Each entry sets either slider or button
        // and leaves the other null.
        std::vector<Bound> boundControls()
        {
            std::vector<Bound> all;
            for (auto [i, id] : { std::pair { Grain::dlt, "simpl_timel" }, { Grain::offset, "simpl_offst" }, { Grain::fb, "simpl_fb" },
                                  { Grain::xfb, "simpl_xfb" }, { Grain::hp, "simpl_hp" }, { Grain::lp, "simpl_lp" } })
                all.push_back ({ &grain.getKnob (i).getFxKnob(), nullptr, id });
            for (auto [i, id] : { std::pair { Grain::sync, "simpl_timel_sync" }, { Grain::pingPong, "simpl_pingpong" }, { Grain::inv, "simpl_fbinv" } })
                all.push_back ({ nullptr, &grain.getToggle (i), id });
            for (auto [i, id] : { std::pair { Groove::offset, "simpl_offst" }, { Groove::fb, "simpl_fb" }, { Groove::xfb, "simpl_xfb" },
                                  { Groove::hp, "simpl_hp" }, { Groove::lp, "simpl_lp" } })
                all.push_back ({ &groove.getKnob (i).getFxKnob(), nullptr, id });
            for (auto [i, id] : { std::pair { Groove::pingPong, "simpl_pingpong" }, { Groove::inv, "simpl_fbinv" } })
                all.push_back ({ nullptr, &groove.getToggle (i), id });
            return all;
        }

        /** Every slider of the controls whose IDs name no parameter: main sliders and both slots' sliders. */
        std::vector<std::pair<juce::String, juce::Slider*>> unboundSliders()
        {
            // The labels come from the controls' own names and serve failure messages only.
            // GROOVE's accent slider is missing on purpose: it has a step of 0.01, while the test
            // expects no step from the sliders listed here.
            std::vector<std::pair<juce::String, juce::Slider*>> all;
            auto addSlots = [&] (const juce::String& what, FxModKnob& a, FxModKnob& b)
            {
                for (auto* slot : { &a, &b })
                {
                    all.emplace_back (what + " depth", &slot->getDepthSlider());
                    all.emplace_back (what + " source", &slot->getSourceSlider());
                }
            };
            for (int i : { Grain::tune, Grain::fine })
            {
                auto& k = grain.getKnob (i);
                all.emplace_back (k.getFxKnob().getName(), &k.getFxKnob());
                addSlots (k.getFxKnob().getName(), k.getModKnob (0), k.getModKnob (1));
            }
            for (int j = 0; j < Grain::numBoxes; ++j)
            {
                auto& box = grain.getNumberBox (j);
                all.emplace_back (box.getBox().getName(), &box.getBox());
                addSlots (box.getBox().getName(), box.getModKnob (0), box.getModKnob (1));
            }
            for (int i : { Groove::time, Groove::shuffle })
            {
                auto& k = groove.getKnob (i);
                all.emplace_back (k.getFxKnob().getName(), &k.getFxKnob());
                addSlots (k.getFxKnob().getName(), k.getModKnob (0), k.getModKnob (1));
            }
            addSlots ("accent", groove.getAccentModKnob (0), groove.getAccentModKnob (1));
            return all;
        }

        // Normalised values in the processor's order, for comparing the state before and after a
        // test's moves.
        std::vector<float> allParameterValues()
        {
            std::vector<float> values;
            for (auto* p : rig.processor.getParameters())
                values.push_back (p->getValue());
            return values;
        }
    };

    /** A vertical mouse drag on a rotary knob by the given change of value (250 pixels span 0..1). */
    void dragBy (juce::Slider& s, double change)
    {
        // Screen y grows downwards, so a rise in value is a drag to a smaller y. A change of 0.495
        // is 123.75 pixels, from y = 30 to y = -93.75.
        const juce::Point<float> from (30.0f, 30.0f), to (30.0f, 30.0f - (float) (change * 250.0));
        const auto now = juce::Time::getCurrentTime();
        // Builds the event for one position. Every event names the same press position and time,
        // and the drag flag is set as soon as the pointer has left that position, so the slider
        // sees one continuous gesture.
        auto event = [&] (juce::Point<float> p)
        {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                                     juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &s, &s, now, from, now, 1, p != from);
        };
        // The handlers are called directly and in the order of a real gesture, because the slider
        // measures the drag from its mouseDown. This works for a knob that is not on screen and
        // needs no message loop.
        s.mouseDown (event (from));
        s.mouseDrag (event (to));
        s.mouseUp (event (to));
    }
}

TEST_F (HiddenPanels, BuiltAndBoundButNeverParentedOrSized)
{
    for (juce::Component* p : { (juce::Component*) &grain, (juce::Component*) &groove })
    {
        EXPECT_EQ (p->getParentComponent(), nullptr);
        EXPECT_TRUE (p->getBounds().isEmpty());
    }
    // Bound and updated all the same: the displays show the controls.
    const auto dlt = (float) grain.getKnob (Grain::dlt).getFxKnob().getValue();
    // The time text is computed from the knob's present value, since that depends on the default
    // of simpl_timel. The other texts are literals because their controls have no parameter and
    // start at 0.
    EXPECT_EQ (grainTexts(), juce::StringArray (DelayTimeTexts::freeTimeText (dlt, 0.03f, 1.0f), "0 st", "5 ms"));
    EXPECT_EQ (grooveTexts(), juce::StringArray ({ "1/32", "-100%" }));
}

TEST_F (HiddenPanels, GrainTextsFollowItsControls)
{
    auto& dlt = grain.getKnob (Grain::dlt).getFxKnob();
    rig.hostSet ("simpl_timel_sync", 0.0f);
    struct Case { double v; const char* text; };
    // Equal knob steps multiply the time instead of adding to it: each 0.25 is a factor of about
    // 2.4, as from 72.1 to 173.2.
    for (auto c : { Case { 0.0, "30.1" }, Case { 0.25, "72.1" }, Case { 0.5, "173.2" }, Case { 0.75, "416.1" }, Case { 1.0, "1000" } })
    {
        dlt.setValue (c.v, juce::sendNotificationSync);
        EXPECT_EQ (grainTexts()[0], c.text) << c.v;
    }
    // Synced, the same knob runs through notes from 1/32 to 1/1, a narrower span than the 1/128 to
    // 4/1 of the DUAL display.
    rig.hostSet ("simpl_timel_sync", 1.0f);
    for (auto c : { Case { 0.0, "1/32" }, Case { 0.5, "1/4T" }, Case { 1.0, "1/1" } })
    {
        dlt.setValue (c.v, juce::sendNotificationSync);
        EXPECT_EQ (grainTexts()[0], c.text) << c.v;
    }

    // Tune has no parameter behind it and runs 0..1: whole semitones toward zero, "+" above 0.
    auto& tune = grain.getKnob (Grain::tune).getFxKnob();
    // At 0.5 the value is above 0 and gets its "+", but the whole part is 0, hence "+0 st".
    for (auto c : { Case { 0.0, "0 st" }, Case { 0.5, "+0 st" }, Case { 1.0, "+1 st" } })
    {
        tune.setValue (c.v, juce::sendNotificationSync);
        EXPECT_EQ (grainTexts()[1], c.text) << c.v;
    }

    auto& length = grain.getNumberBox (Grain::grainLen).getBox();
    // The knob's 0..1 spans 5 to 100 ms. The middle is 5 + 0.5 * 95 = 52.5, shown without its
    // fraction as 52.
    for (auto c : { Case { 0.0, "5 ms" }, Case { 0.5, "52 ms" }, Case { 1.0, "100 ms" } })
    {
        length.setValue (c.v, juce::sendNotificationSync);
        EXPECT_EQ (grainTexts()[2], c.text) << c.v;
    }

    // Inv is the one toggle that asks for no update; PingPong does.
    const auto before = grainTexts();
    // Moved without notification, so the display is not told and still shows "1/1" from the loop
    // above. Whichever click then changes the text must have asked for the update itself: Inv
    // leaves it stale, PingPong brings up the "1/32" of the new value.
    dlt.setValue (0.0, juce::dontSendNotification);
    click (grain.getToggle (Grain::inv));
    EXPECT_EQ (grainTexts(), before);
    click (grain.getToggle (Grain::pingPong));
    EXPECT_EQ (grainTexts()[0], "1/32");
}

TEST_F (HiddenPanels, SimpleTimeLMovesGrainsTimeAndItsText)
{
    rig.hostSet ("simpl_timel_sync", 0.0f);
    auto& timeL = rig.simple().getKnob (QvTessel_SimpleDelayPanel::timeLKnob).getFxKnob();
    timeL.setValue (0.5, juce::sendNotificationSync);
    // Read without settling first: on the message thread the attachments pass a change on at once,
    // from the SIMPLE knob to simpl_timel and on to GRAIN's knob. Only the text needs the pending
    // update to run.
    EXPECT_DOUBLE_EQ (grain.getKnob (Grain::dlt).getFxKnob().getValue(), 0.5);
    EXPECT_EQ (grainTexts()[0], "173.2");

    rig.hostSet ("simpl_timel", 1.0f);
    EXPECT_DOUBLE_EQ (grain.getKnob (Grain::dlt).getFxKnob().getValue(), 1.0);
    EXPECT_EQ (grainTexts()[0], "1000");
}

TEST_F (HiddenPanels, GrooveTextsFollowItsControls)
{
    auto& time = groove.getKnob (Groove::time).getFxKnob();
    auto& shuffle = groove.getKnob (Groove::shuffle).getFxKnob();
    struct Case { double v; const char* text; };
    // No Sync is switched on here, yet the texts are notes: GROOVE's time column has no
    // milliseconds form.
    for (auto c : { Case { 0.0, "1/32" }, Case { 1.0, "1/1" } })
    {
        time.setValue (c.v, juce::sendNotificationSync);
        EXPECT_EQ (grooveTexts()[0], c.text) << c.v;
    }
    // The knob's 0..1 is shown as -100 % to +100 %, so its centre at 0.5 is zero shuffle.
    for (auto c : { Case { 0.0, "-100%" }, Case { 0.5, "0%" }, Case { 1.0, "+100%" } })
    {
        shuffle.setValue (c.v, juce::sendNotificationSync);
        EXPECT_EQ (grooveTexts()[1], c.text) << c.v;
    }

    // A drag that proposes 0.495 lands on the centre ("Shuffle" snaps); "Time" does not snap.
    shuffle.setValue (0.0, juce::sendNotificationSync);
    dragBy (shuffle, 0.495);
    // Exact, because snapping replaces the proposed value by the centre itself. The time knob
    // below is compared with a tolerance, as its value is worked back from pixels.
    EXPECT_EQ (shuffle.getValue(), 0.5);
    EXPECT_EQ (grooveTexts()[1], "0%");
    time.setValue (0.0, juce::sendNotificationSync);
    dragBy (time, 0.495);
    EXPECT_NEAR (time.getValue(), 0.495, 1e-9);

    // Every toggle asks for an update, Inv included; no Sync turns BEAT into milliseconds.
    for (int t = 0; t < Groove::numToggles; ++t)
    {
        // The knob alternates between its ends without notification, so the expected text differs
        // from one pass to the next. A toggle that asked for no update would leave the previous
        // pass's text standing and fail.
        time.setValue (t % 2 == 0 ? 1.0 : 0.0, juce::dontSendNotification);
        click (groove.getToggle (t));
        EXPECT_EQ (grooveTexts()[0], t % 2 == 0 ? "1/1" : "1/32") << t;
    }
}

TEST_F (HiddenPanels, SharedSimpleControlsMoveTheirParametersAndFollowTheHost)
{
    for (auto& c : boundControls())
    {
        SCOPED_TRACE (c.id);
        if (c.slider != nullptr)
        {
            // A parameter found on both panels is tested twice. The first round leaves it at 0.8,
            // so the second control's move to 0.3 is again a real change.
            c.slider->setValue (0.3, juce::sendNotificationSync);
            EXPECT_NEAR (rig.value (c.id), 0.3f, 1e-6f);
            rig.hostSet (c.id, 0.8f);
            EXPECT_NEAR (c.slider->getValue(), 0.8, 1e-6);
        }
        else
        {
            // Read first because the starting state comes from the parameter. The host restores it
            // at the end, so the counterpart on the other panel starts from the same state.
            const bool was = c.button->getToggleState();
            click (*c.button);
            EXPECT_EQ (rig.value (c.id), was ? 0.0f : 1.0f);
            rig.hostSet (c.id, was ? 1.0f : 0.0f);
            EXPECT_EQ (c.button->getToggleState(), was);
        }
    }
}

TEST_F (HiddenPanels, SharedSimpleControlsFollowHostChangesFromAnotherThread)
{
    const auto controls = boundControls();
    // Only parameters are touched off the message thread. The join below ends the thread before
    // any control is read, and before the captured list can go away.
    std::thread host ([this, &controls]
    {
        for (auto& c : controls)
            rig.param (c.id).setValueNotifyingHost (c.slider != nullptr ? 0.2f : 1.0f);
    });
    host.join();

    // The controls catch up through messages that are still waiting after the join, so they are
    // polled while messages run. Sliders are compared with a tolerance because 0.2 passes through
    // a float.
    EXPECT_TRUE (qvtest::pumpUntil ([&]
    {
        for (auto& c : controls)
            if (c.slider != nullptr ? std::abs (c.slider->getValue() - 0.2) > 1e-6 : ! c.button->getToggleState())
                return false;
        return true;
    }));
}

TEST_F (HiddenPanels, UnknownIdsLeaveControlsUnboundOnZeroToOne)
{
    // The reference for the final comparison; it has to be taken before the first control is
    // moved.
    const auto values = allParameterValues();
    EXPECT_EQ (values.size(), 122u);

    for (auto [what, slider] : unboundSliders())
    {
        EXPECT_EQ (slider->getMinimum(), 0.0) << what;
        EXPECT_EQ (slider->getMaximum(), 1.0) << what;
        // An interval of 0 means no step in JUCE, so the slider takes any value in its range.
        EXPECT_EQ (slider->getInterval(), 0.0) << what;
        slider->setValue (0.7, juce::sendNotificationSync);
    }
    // The accent keeps its own step.
    auto& accent = groove.getAccentSlider();
    EXPECT_FALSE (groove.hasAccentAttachment());
    EXPECT_EQ (accent.getRange(), juce::Range<double> (0.0, 1.0));
    EXPECT_EQ (accent.getInterval(), 0.01);
    accent.setValue (0.456, juce::sendNotificationSync);
    // Rounded to the nearest step of 0.01, so 0.456 becomes 0.46.
    EXPECT_DOUBLE_EQ (accent.getValue(), 0.46);

    // Toggles without a parameter behind them. They start off and must still flip and hold their
    // state when clicked.
    for (auto* t : { &grain.getToggle (Grain::syncRight), &grain.getToggle (Grain::unlink), &groove.getToggle (Groove::sync),
                     &groove.getToggle (Groove::syncRight), &groove.getToggle (Groove::unlink) })
    {
        click (*t);
        EXPECT_TRUE (t->getToggleState());
    }
    // Lets any pending update finish, so that a delayed parameter write could not slip past the
    // comparison.
    rig.settle();
    EXPECT_EQ (allParameterValues(), values);
}

TEST_F (HiddenPanels, ClearRequestOnlyFromInsideAnEditor)
{
    auto& flag = rig.processor.getDelayParams().bufferClearRequest;
    // Fresh panels instead of the fixture's, because they are placed in the editor below, whereas
    // the section's own must stay unparented.
    Grain placedGrain;
    Groove placedGroove;
    for (juce::Button* clear : { &placedGrain.getClearButton(), &placedGroove.getClearButton() })
    {
        flag.store (false);
        click (*clear);   // on its own: nothing
        EXPECT_FALSE (flag.load());
    }

    rig.editor.addAndMakeVisible (placedGrain);
    rig.editor.addAndMakeVisible (placedGroove);
    for (juce::Button* clear : { &placedGrain.getClearButton(), &placedGroove.getClearButton() })
    {
        // Reset before each click; otherwise the request left by GRAIN's button would make
        // GROOVE's check pass without doing anything.
        flag.store (false);
        click (*clear);
        EXPECT_TRUE (flag.load());
    }
    // Both panels are locals that the editor outlives, so they leave it before they are destroyed.
    rig.editor.removeChildComponent (&placedGrain);
    rig.editor.removeChildComponent (&placedGroove);
}

TEST (GrainPanelLayout, At549x275AndWithoutRoomForTheLeftToggles)
{
    using R = juce::Rectangle<int>;
    Grain panel;
    panel.setSize (549, 275);
    EXPECT_EQ (panel.getSectionLabel (0).getBounds(), R (86, 11, 141, 20));
    // Four knobs 58 wide at a pitch of 73, which leaves 15 between neighbours.
    const int xs[] = { 18, 91, 164, 237 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getKnob (i).getBounds(), R (xs[i], 45, 58, 114)) << i;
    EXPECT_EQ (panel.getTimeDisplay().getBounds(), R (26, 160, 261, 52));
    // Three boxes 75 wide at a pitch of 88, leaving 13 between them.
    const int bx[] = { 31, 119, 207 };
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (panel.getNumberBox (j).getBounds(), R (bx[j], 223, 75, 41)) << j;
    EXPECT_EQ (panel.getToggle (Grain::sync).getBounds(), R (14, 9, 29, 30));
    EXPECT_EQ (panel.getToggle (Grain::pingPong).getBounds(), R (51, 9, 29, 30));
    EXPECT_EQ (panel.getToggle (Grain::inv).getBounds(), R (417, 115, 27, 23));
    // FB is wider than the left knobs, 66 against 58, and the frame margin goes by the latter:
    // 0.15 * 58 = 8.7, cut to 8, so the frame starts at 348 - 8 = 340.
    EXPECT_EQ (panel.getKnob (Grain::fb).getBounds(), R (348, 38, 66, 107));
    // The frames reach 0.15 of the left knob width (8) beyond FB and XFB.
    EXPECT_EQ (panel.getFrameRects().getRectangle (0), R (340, 38, 181, 107));
    // These toggles exist and can be clicked by the tests above, but the layout gives them no
    // place.
    for (int i : { Grain::syncRight, Grain::unlink })
        EXPECT_TRUE (panel.getToggle (i).getBounds().isEmpty());
    EXPECT_TRUE (panel.getIconLabel().getBounds().isEmpty());

    // Too low for the left toggles (their height is 0): Inv's rectangle moves up to Sync, Inv gets none.
    panel.setSize (549, 13);
    // The x of 417 and the width of 27 are the ones Inv has at the full height. They do not change
    // with the height, which shows whose place Sync has received.
    EXPECT_EQ (panel.getToggle (Grain::sync).getBounds(), R (417, 3, 27, 2));
    EXPECT_TRUE (panel.getToggle (Grain::pingPong).getBounds().isEmpty());
    EXPECT_TRUE (panel.getToggle (Grain::inv).getBounds().isEmpty());
}

TEST (GroovePanelLayout, At549x275AndWithANarrowAccentBand)
{
    using R = juce::Rectangle<int>;
    Groove panel;
    panel.setSize (549, 275);
    // Three knobs 71 wide at a pitch of 96, leaving 25 between them.
    const int xs[] = { 25, 121, 217 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel.getKnob (i).getBounds(), R (xs[i], 39, 71, 118)) << i;
    EXPECT_EQ (panel.getTimeDisplay().getBounds(), R (40, 165, 233, 53));
    EXPECT_EQ (panel.getAccentLabel().getBounds(), R (48, 236, 50, 21));
    // Label, slider and slots share one centre line: 236 + 21 / 2 and 231 + 31 / 2 are both 246.5.
    // The slider ends at 213, 2 short of the first slot.
    EXPECT_EQ (panel.getAccentSlider().getBounds(), R (106, 231, 107, 31));
    EXPECT_EQ (panel.getAccentModKnob (0).getBounds(), R (215, 236, 21, 21));
    EXPECT_EQ (panel.getAccentModKnob (1).getBounds(), R (241, 236, 21, 21));
    EXPECT_EQ (panel.getToggle (Groove::pingPong).getBounds(), R (10, 11, 27, 25));
    // GROOVE's frames reach 0.15 of FB's own width (9) beyond FB and XFB.
    EXPECT_EQ (panel.getFrameRects().getRectangle (0), R (339, 39, 183, 107));
    // No bounds for these three, unlike GRAIN, where Sync has its place at the top left.
    for (int i : { Groove::sync, Groove::syncRight, Groove::unlink })
        EXPECT_TRUE (panel.getToggle (i).getBounds().isEmpty());

    // An accent band narrower than 2.5 label heights: the slider gets no width, the slots the whole part.
    panel.setSize (120, 600);
    // The label is 44 high, so the limit is 2.5 * 44 = 110, more than a panel 120 wide leaves for
    // the band.
    EXPECT_EQ (panel.getAccentLabel().getBounds(), R (11, 517, 11, 44));
    EXPECT_EQ (panel.getAccentSlider().getBounds(), R (23, 505, 0, 68));
    // The slots keep their full size of 44, taken from the label's height, even where it does not
    // fit: the first is centred at x = 17 and so starts at -5, left of the panel's edge.
    EXPECT_EQ (panel.getAccentModKnob (0).getBounds(), R (-5, 517, 44, 44));
    EXPECT_EQ (panel.getAccentModKnob (1).getBounds(), R (42, 517, 44, 44));
}
