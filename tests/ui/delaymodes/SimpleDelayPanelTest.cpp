// The SIMPLE panel inside the real editor: bindings both ways, link visibility and range enablement
// driven by the parameters, and the time display fed from the panel's controls.
#include "DelaySectionRig.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include <thread>

using Panel = QvTessel_SimpleDelayPanel;

namespace
{
    struct SimplePanel : ::testing::Test
    {
        qvtest::DelaySectionRig rig;
        Panel& panel = rig.simple();

        juce::Slider& knob (int i) { return panel.getKnob (i).getFxKnob(); }
        juce::TextButton& toggle (int i) { return panel.getToggle (i); }

        void click (juce::Button& b) { b.triggerClick(); rig.settle(); }
        void setKnob (int i, double v) { knob (i).setValue (v, juce::sendNotificationSync); }
    };

    const char* const slotSuffixes[] = { "_modsrc1", "_moddep1", "_modsrc2", "_moddep2" };
}

TEST_F (SimplePanel, KnobsAndTheirSlotsMoveTheirParametersAndFollowTheHost)
{
    for (int i = 0; i < Panel::numKnobs; ++i)
    {
        const juce::String id = Panel::knobParamId (i);
        SCOPED_TRACE (id.toStdString());
        auto& k = panel.getKnob (i);

        setKnob (i, 0.3);
        EXPECT_NEAR (rig.value (id), 0.3f, 1e-6f);
        rig.hostSet (id, 0.8f);
        EXPECT_NEAR (k.getFxKnob().getValue(), 0.8, 1e-6);

        // Slot 1 and 2: source (hidden slider) and depth (depth knob).
        for (int s = 0; s < 2; ++s)
        {
            auto& slot = k.getModKnob (s);
            const auto srcId = id + slotSuffixes[2 * s], depId = id + slotSuffixes[2 * s + 1];
            slot.getSourceSlider().setValue (3.0, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (rig.value (srcId), 3.0f) << srcId;
            rig.hostSet (srcId, 5.0f);
            EXPECT_DOUBLE_EQ (slot.getSourceSlider().getValue(), 5.0) << srcId;

            slot.getDepthSlider().setValue (-0.5, juce::sendNotificationSync);
            EXPECT_NEAR (rig.value (depId), -0.5f, 1e-5f) << depId;
            rig.hostSet (depId, 0.25f);
            EXPECT_NEAR (slot.getDepthSlider().getValue(), 0.25, 1e-5) << depId;
        }
    }
}

TEST_F (SimplePanel, TogglesAndRangeSelectorMoveTheirParametersAndFollowTheHost)
{
    for (int i = 0; i < Panel::numToggles; ++i)
    {
        const juce::String id = Panel::toggleParamId (i);
        SCOPED_TRACE (id.toStdString());
        click (toggle (i));
        EXPECT_EQ (rig.value (id), 1.0f);
        click (toggle (i));
        EXPECT_EQ (rig.value (id), 0.0f);
        rig.hostSet (id, 1.0f);
        EXPECT_TRUE (toggle (i).getToggleState());
        rig.hostSet (id, 0.0f);
        EXPECT_FALSE (toggle (i).getToggleState());
    }

    // Short / Med / Long clicks write the range and the left time follows its row.
    auto& range = panel.getRangeButton();
    struct Step { int segment; const char* left; };
    for (auto step : { Step { 0, "94.7" }, Step { 1, "316.2" }, Step { 2, "1600" } })
    {
        click (range.getSegment (step.segment));
        EXPECT_EQ (rig.value ("simpl_timerng"), (float) step.segment);
        EXPECT_EQ (rig.displayTexts()[0], step.left);
    }
    rig.hostSet ("simpl_timerng", 0.0f);
    rig.settle();
    EXPECT_EQ (range.getSelectedIndex(), 0);
    EXPECT_TRUE (range.getSegment (0).getToggleState());
    EXPECT_EQ (rig.displayTexts()[0], "94.7");
}

TEST_F (SimplePanel, HostChangesFromAnotherThreadReachTheControls)
{
    std::thread host ([this]
    {
        for (int i = 0; i < Panel::numKnobs; ++i)
            rig.param (Panel::knobParamId (i)).setValueNotifyingHost (0.2f);
        for (int i = 0; i < Panel::numToggles; ++i)
            rig.param (Panel::toggleParamId (i)).setValueNotifyingHost (1.0f);
        auto& range = rig.param ("simpl_timerng");
        range.setValueNotifyingHost (range.convertTo0to1 (2.0f));
    });
    host.join();

    EXPECT_TRUE (qvtest::pumpUntil ([this]
    {
        for (int i = 0; i < Panel::numKnobs; ++i)
            if (std::abs (knob (i).getValue() - 0.2) > 1e-6)
                return false;
        for (int i = 0; i < Panel::numToggles; ++i)
            if (! toggle (i).getToggleState())
                return false;
        return panel.getRangeButton().getSelectedIndex() == 2;
    }));

    // The unlink arrived from the other thread: the handlers ran on the message thread.
    EXPECT_TRUE (panel.getKnob (Panel::timeRKnob).isVisible());
    EXPECT_FALSE (panel.getKnob (Panel::offsetKnob).isVisible());
    EXPECT_FALSE (panel.getRangeButton().isEnabled()); // unlinked with both syncs on
}

// The cases that depend on the display's size: the suite's name ends in Window, so the small-display run
// takes them.
struct SimplePanelWindow : SimplePanel {};

TEST_F (SimplePanelWindow, UnlinkByAutomationSwapsOffsetAndPingPongForTimeRAndRightSync)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (950, 390);   // the places below are the editor's at scale 1
    auto shown = [this]
    {
        return juce::Array<bool> { panel.getKnob (Panel::offsetKnob).isVisible(), toggle (Panel::pingPongToggle).isVisible(),
                                   panel.getKnob (Panel::timeRKnob).isVisible(), toggle (Panel::syncRightToggle).isVisible() };
    };
    EXPECT_EQ (shown(), juce::Array<bool> ({ true, true, false, false }));

    // Offset and TimeR share one place.
    EXPECT_EQ (panel.getKnob (Panel::offsetKnob).getBounds(), panel.getKnob (Panel::timeRKnob).getBounds());
    EXPECT_EQ (toggle (Panel::pingPongToggle).getBounds().getX(), 12);

    rig.hostSet ("simpl_timer", 0.0f);
    rig.hostSet ("simpl_timer_sync", 1.0f);
    rig.hostSet ("simpl_unlink", 1.0f);
    EXPECT_EQ (shown(), juce::Array<bool> ({ false, false, true, true }));
    rig.settle();
    EXPECT_EQ (rig.displayTexts()[1], "1/128"); // the right time follows its own value and sync

    rig.hostSet ("simpl_unlink", 0.0f);
    EXPECT_EQ (shown(), juce::Array<bool> ({ true, true, false, false }));
}

TEST_F (SimplePanel, RangeSelectorIsEnabledOnlyWhileAFreeTimeIsInUse)
{
    struct Case { float unlink, syncL, syncR; bool enabled; };
    const Case cases[] = {
        { 0, 0, 0, true }, { 0, 1, 0, false }, { 0, 0, 1, true }, { 0, 1, 1, false },
        { 1, 0, 0, true }, { 1, 1, 0, true },  { 1, 0, 1, true }, { 1, 1, 1, false },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << "unlink " << c.unlink << " syncL " << c.syncL << " syncR " << c.syncR);
        // By automation...
        rig.hostSet ("simpl_unlink", c.unlink);
        rig.hostSet ("simpl_timel_sync", c.syncL);
        rig.hostSet ("simpl_timer_sync", c.syncR);
        EXPECT_EQ (panel.getRangeButton().isEnabled(), c.enabled);

        // ...and by a state load that starts from the opposite settings.
        rig.hostSet ("simpl_unlink", 1 - c.unlink);
        rig.hostSet ("simpl_timel_sync", 1 - c.syncL);
        rig.hostSet ("simpl_timer_sync", 1 - c.syncR);
        auto xml = rig.processor.createStateXml();
        xml.setAttribute ("simpl_unlink", c.unlink);
        xml.setAttribute ("simpl_timel_sync", c.syncL);
        xml.setAttribute ("simpl_timer_sync", c.syncR);
        rig.processor.applyStateXml (&xml);
        rig.settle();
        EXPECT_EQ (panel.getRangeButton().isEnabled(), c.enabled) << "after a state load";
        EXPECT_EQ (panel.getKnob (Panel::timeRKnob).isVisible(), c.unlink > 0.5f) << "after a state load";
    }
}

TEST_F (SimplePanel, DisplayShowsTheTimesOfThePanelsControls)
{
    setKnob (Panel::timeLKnob, 0.5);
    setKnob (Panel::offsetKnob, 0.0);
    rig.settle();
    EXPECT_EQ (rig.displayTexts(), juce::StringArray ({ "316.2", "221.3" }));

    click (toggle (Panel::pingPongToggle));
    EXPECT_EQ (rig.displayTexts()[1], "221.3");   // PingPong leaves the right line's time
    click (toggle (Panel::pingPongToggle));

    setKnob (Panel::offsetKnob, 0.25);
    rig.settle();
    EXPECT_EQ (rig.displayTexts()[1], "296.6");
    setKnob (Panel::offsetKnob, 1.0);
    rig.settle();
    EXPECT_EQ (rig.displayTexts()[1], "411");

    // Linked and synced at 1 with the offset at its centre: both read the left note.
    setKnob (Panel::offsetKnob, 0.5);
    rig.hostSet ("simpl_timel", 1.0f);
    rig.hostSet ("simpl_timel_sync", 1.0f);
    rig.settle();
    EXPECT_EQ (rig.displayTexts(), juce::StringArray ({ "4/1", "4/1" }));
}

TEST_F (SimplePanel, FeedbackChangesNoTextAndOffsetOnlyWhileLinked)
{
    setKnob (Panel::timeLKnob, 0.5);
    setKnob (Panel::offsetKnob, 0.0);
    rig.settle();

    // Mark the labels: an update rewrites both, so a kept mark shows that none ran.
    auto mark = [this]
    {
        auto& d = panel.getTimeDisplay();
        const_cast<juce::Label&> (d.getValueLabel (0)).setText ("L", juce::dontSendNotification);
        const_cast<juce::Label&> (d.getValueLabel (1)).setText ("R", juce::dontSendNotification);
    };

    mark();
    for (int i : { (int) Panel::fbKnob, (int) Panel::xfbKnob, (int) Panel::hpKnob, (int) Panel::lpKnob })
        setKnob (i, 0.9);
    click (toggle (Panel::invToggle));
    EXPECT_EQ (rig.displayTexts(), juce::StringArray ({ "L", "R" }));

    // Linked and free: the offset moves RIGHT only.
    setKnob (Panel::offsetKnob, 1.0);
    rig.settle();
    EXPECT_EQ (rig.displayTexts(), juce::StringArray ({ "316.2", "411" }));

    // Linked and synced: the left note at the offset's centre, the right line's time elsewhere.
    click (toggle (Panel::syncLeftToggle));
    setKnob (Panel::offsetKnob, 0.5);
    rig.settle();
    const auto synced = rig.displayTexts();
    EXPECT_EQ (synced[1], synced[0]);
    setKnob (Panel::offsetKnob, 0.0);
    rig.settle();
    EXPECT_EQ (rig.displayTexts()[0], synced[0]);
    EXPECT_NE (rig.displayTexts()[1], synced[1]);
    click (toggle (Panel::syncLeftToggle));

    // Unlinked: the right text follows TimeR, not the offset.
    click (toggle (Panel::unlinkToggle));
    const auto unlinked = rig.displayTexts();
    setKnob (Panel::offsetKnob, 0.7);
    rig.settle();
    EXPECT_EQ (rig.displayTexts(), unlinked);
}

TEST (SimplePanelOpening, AnEditorOpenedOnAnUnlinkedSyncedStateShowsItsRules)
{
    QvtesselAudioProcessor processor;
    for (auto* id : { "simpl_unlink", "simpl_timel_sync", "simpl_timer_sync" })
        processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (1.0f);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& panel = dynamic_cast<QvtesselAudioProcessorEditor&> (*editor).getMainPanel()->getDelaySection().getSimplePanel();
    EXPECT_TRUE (panel.getKnob (Panel::timeRKnob).isVisible());
    EXPECT_TRUE (panel.getToggle (Panel::syncRightToggle).isVisible());
    EXPECT_FALSE (panel.getKnob (Panel::offsetKnob).isVisible());
    EXPECT_FALSE (panel.getRangeButton().isEnabled());
}
