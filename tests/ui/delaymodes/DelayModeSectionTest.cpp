// The delay-mode section: "delaymode" picks what the section shows, the hidden children stay hidden,
// and the layouts of the section and its SIMPLE panel.
#include "DelaySectionRig.h"

namespace
{
    // Shown means three things at once. The visible flag alone proves little, as a component keeps
    // it after being taken from its parent. The bounds are relative to the tabs, so they equal the
    // section's local bounds only while the tabs fill the section and their bar takes no depth.
    bool simpleShown (QvTessel_DelayModeMainPanel& section)
    {
        auto& simple = section.getSimplePanel();
        return simple.isVisible() && simple.getParentComponent() == &section.getTabs()
               && simple.getBounds() == section.getLocalBounds();
    }
}

TEST (DelayModeSection, ShowsSimpleOnlyAtModeZeroByAutomationAndByStateLoad)
{
    qvtest::DelaySectionRig rig;
    auto& section = rig.section();
    EXPECT_TRUE (simpleShown (section));

    for (int mode = 0; mode <= 5; ++mode)
    {
        SCOPED_TRACE (mode);
        // The panel is checked before the message queue runs, so the switch must happen within the
        // parameter change itself. The selector is read only after settle().
        rig.hostSet ("delaymode", (float) mode);
        EXPECT_EQ (simpleShown (section), mode == 0) << "automation";
        // Outside mode 0 the panel is removed from its parent, not just made invisible.
        EXPECT_EQ (section.getSimplePanel().getParentComponent() == nullptr, mode != 0);
        rig.settle();
        EXPECT_EQ (section.getModeButton().getSelectedIndex(), mode);
        EXPECT_TRUE (section.getModeButton().getSegment (mode).getToggleState());

        // Leaves the mode under test first, so that the load has something to change: mode 0 is
        // loaded from 5, the others from 0. Otherwise the check after the load would pass even if
        // loading did nothing.
        rig.hostSet ("delaymode", mode == 0 ? 5.0f : 0.0f);
        auto xml = rig.processor.createStateXml();
        xml.setAttribute ("delaymode", mode);
        rig.processor.applyStateXml (&xml);
        EXPECT_EQ (simpleShown (section), mode == 0) << "state load";
    }

    // The BYPASS panel is never shown.
    EXPECT_EQ (section.getBypassPanel().getParentComponent(), nullptr);
    EXPECT_FALSE (section.getBypassPanel().isShowing());
}

TEST (DelayModeSection, SimpleReturnsCurrentAfterZeroThreeZero)
{
    qvtest::DelaySectionRig rig;
    auto& section = rig.section();
    auto& simple = rig.simple();
    const auto bounds = simple.getBounds();

    rig.hostSet ("delaymode", 3.0f);
    EXPECT_FALSE (simpleShown (section));

    // While hidden it keeps following its parameters.
    rig.hostSet ("simpl_timel", 0.5f);
    rig.hostSet ("simpl_timerng", 2.0f);
    rig.hostSet ("simpl_unlink", 1.0f);
    rig.settle();

    rig.hostSet ("delaymode", 0.0f);
    EXPECT_TRUE (simpleShown (section));
    EXPECT_EQ (simple.getBounds(), bounds);
    EXPECT_DOUBLE_EQ (simple.getKnob (QvTessel_SimpleDelayPanel::timeLKnob).getFxKnob().getValue(), 0.5);
    EXPECT_EQ (simple.getRangeButton().getSelectedIndex(), 2);
    // The unlink change arrived while the panel had no parent, and still decided which knob is
    // visible now.
    EXPECT_TRUE (simple.getKnob (QvTessel_SimpleDelayPanel::timeRKnob).isVisible());
    // Range 2 runs geometrically from 0.8 s to 3.2001 s, so 0.5 gives sqrt (0.8 x 3.2001) =
    // 1.60002 s, shown as 1600 ms.
    EXPECT_EQ (rig.displayTexts()[0], "1600");
}

TEST (DelayModeSection, BeforeBindingSimpleIsShownWhateverTheParameterHolds)
{
    // Declared before the section, so the section and its links to the parameters are destroyed
    // first.
    QvtesselAudioProcessor processor;
    auto& p = *processor.getValueTreeState().getParameter ("delaymode");
    p.setValueNotifyingHost (p.convertTo0to1 (3.0f));

    QvTessel_DelayModeMainPanel section { DelayTempoSource() };
    section.setSize (549, 275);
    EXPECT_TRUE (simpleShown (section));

    // Binding shows the stored mode; the mode slider's initial update does not switch by itself.
    section.attachToParameters (processor.getValueTreeState());
    EXPECT_FALSE (simpleShown (section));
    // This call takes a normalised value. Mode 0 is the bottom of the range and needs no
    // conversion, unlike the 3 above.
    p.setValueNotifyingHost (0.0f);
    EXPECT_TRUE (simpleShown (section));
}

TEST (DelayModeSection, SelectorCaptionAndMixSliderStayZeroSizedAndTheMixMovesNothing)
{
    qvtest::DelaySectionRig rig;
    auto& section = rig.section();

    // The editor at window scales 0.5, 1 and 2.
    for (auto size : { juce::Point<int> (475, 195), juce::Point<int> (950, 390), juce::Point<int> (1900, 780) })
    {
        rig.editor.setSize (size.x, size.y);
        // With an empty section, the size checks below would hold without proving anything.
        ASSERT_FALSE (section.getBounds().isEmpty());
        // The casts give the braced list one element type, which the range-for needs to deduce it.
        for (juce::Component* c : { (juce::Component*) &section.getModeButton(), (juce::Component*) &section.getMixLabel(),
                                    (juce::Component*) &section.getMixSlider() })
        {
            // The three stay visible children; only their empty bounds keep them off the screen.
            EXPECT_TRUE (c->isVisible());
            EXPECT_EQ (c->getParentComponent(), &section);
            EXPECT_TRUE (c->getBounds().isEmpty()) << size.x;
        }
        EXPECT_EQ (section.getTabs().getBounds(), section.getLocalBounds());
        EXPECT_EQ (section.getTabs().getTabBarDepth(), 0);
    }
    EXPECT_EQ (section.getMixLabel().getText(), "Mix");

    // No parameter follows the mix slider.
    const auto before = rig.processor.createStateXml();
    // The synchronous notification runs the slider's listeners inside this call, and settle()
    // covers those that answer later, so a linked parameter would differ in the second state.
    section.getMixSlider().setValue (0.9, juce::sendNotificationSync);
    rig.settle();
    const auto after = rig.processor.createStateXml();
    for (int i = 0; i < before.getNumAttributes(); ++i)
        EXPECT_EQ (before.getAttributeValue (i), after.getStringAttribute (before.getAttributeName (i)))
            << before.getAttributeName (i);
    EXPECT_FLOAT_EQ (rig.value ("delaymix"), 0.5f);
}

TEST (DelayModeSection, SegmentAndTabClicksWriteTheModeAndSwitchTheTab)
{
    qvtest::DelaySectionRig rig;
    auto& section = rig.section();

    // Not reachable on screen (no bounds, tab bar of depth 0), but wired: a segment click writes the
    // parameter and switches; a tab click continues as the click on its segment.
    section.getModeButton().getSegment (3).triggerClick();
    // triggerClick() only posts a message, so nothing has changed until the queue has run.
    rig.settle();
    EXPECT_EQ (rig.value ("delaymode"), 3.0f);
    EXPECT_FALSE (simpleShown (section));

    section.getTabs().getTabbedButtonBar().getTabButton (0)->triggerClick();
    rig.settle();
    EXPECT_EQ (rig.value ("delaymode"), 0.0f);
    EXPECT_TRUE (simpleShown (section));
    EXPECT_EQ (section.getModeButton().getSelectedIndex(), 0);
}

TEST (DelayModeSection, CornerRectanglesAreComputedButNotTaken)
{
    QvTessel_DelayModeMainPanel section { DelayTempoSource() };
    section.setSize (549, 275);
    // The two rectangles touch: 417 + 33 = 450, where the second begins. Both end at y = 273, two
    // pixels above the section's bottom edge. The size alone determines them; no parameters are
    // attached.
    EXPECT_EQ (section.getCornerRect (0), juce::Rectangle<int> (417, 256, 33, 17));
    EXPECT_EQ (section.getCornerRect (1), juce::Rectangle<int> (450, 256, 42, 17));
}

TEST (SimpleDelayPanelLayout, MatchesTheTableAt549x275)
{
    QvTessel_SimpleDelayPanel panel { DelayTempoSource() };
    panel.setSize (549, 275);
    using P = QvTessel_SimpleDelayPanel;
    using R = juce::Rectangle<int>;

    struct Row { const char* what; juce::Component* child; R expected; };
    // Offset and TimeR share one rectangle. The display and the range selector span both time
    // knobs, from x = 58 to 179 + 75 = 254. The empty rectangle for Tape also demands position 0,
    // 0, since position and size are both compared.
    const Row rows[] = {
        { "DELAY TIME", &panel.getSectionLabel (0), { 65, 11, 183, 20 } },
        { "FEEDBACK", &panel.getSectionLabel (1), { 377, 11, 108, 20 } },
        { "TimeL", &panel.getKnob (P::timeLKnob), { 58, 38, 75, 101 } },
        { "Offset", &panel.getKnob (P::offsetKnob), { 179, 38, 75, 101 } },
        { "TimeR", &panel.getKnob (P::timeRKnob), { 179, 38, 75, 101 } },
        { "FB", &panel.getKnob (P::fbKnob), { 348, 43, 66, 85 } },
        { "XFB", &panel.getKnob (P::xfbKnob), { 447, 43, 66, 85 } },
        { "HP", &panel.getKnob (P::hpKnob), { 348, 158, 66, 85 } },
        { "LP", &panel.getKnob (P::lpKnob), { 447, 158, 66, 85 } },
        { "display", &panel.getTimeDisplay(), { 58, 146, 196, 60 } },
        { "range", &panel.getRangeButton(), { 58, 225, 196, 31 } },
        { "left Sync", &panel.getToggle (P::syncLeftToggle), { 12, 50, 34, 34 } },
        { "PingPong", &panel.getToggle (P::pingPongToggle), { 12, 92, 34, 34 } },
        { "right Sync", &panel.getToggle (P::syncRightToggle), { 266, 50, 34, 34 } },
        { "Unlink", &panel.getToggle (P::unlinkToggle), { 266, 92, 34, 34 } },
        { "Inv", &panel.getToggle (P::invToggle), { 417, 115, 27, 23 } },
        { "clear", &panel.getClearButton(), { 487, 11, 22, 20 } },
        { "Tape", &panel.getIconLabel(), {} },
    };
    for (auto& row : rows)
        EXPECT_EQ (row.child->getBounds(), row.expected) << row.what;

    // The frames are plain rectangles, not children. The upper one, y 38 to 145, encloses FB, XFB
    // and Inv; the lower one, y 153 to 260, encloses HP and LP.
    EXPECT_EQ (panel.getFrameRects().getRectangle (0), R (339, 38, 183, 107));
    EXPECT_EQ (panel.getFrameRects().getRectangle (1), R (339, 153, 183, 107));
    // The separator lies between the right toggles, which end at 266 + 34 = 300, and the frames,
    // which start at 339.
    EXPECT_EQ (panel.getSeparatorBounds().getCentreX(), 313.0f);
    EXPECT_EQ (panel.getSeparatorBounds().getY(), 13.0f);
    EXPECT_EQ (panel.getSeparatorBounds().getBottom(), 261.0f);

    // The spare square left of the range selector: computed, given to no child.
    EXPECT_EQ (panel.getSpareSquare(), R (22, 225, 31, 31));
    for (auto* child : panel.getChildren())
        EXPECT_NE (child->getBounds(), panel.getSpareSquare());

    // The knobs show their main knob only: both slots have no size.
    for (int i = 0; i < P::numKnobs; ++i)
        for (int s = 0; s < 2; ++s)
            EXPECT_TRUE (panel.getKnob (i).getModKnob (s).getBounds().isEmpty()) << i;
}

TEST (SimpleDelayPanelLayout, At1000x300)
{
    QvTessel_SimpleDelayPanel panel { DelayTempoSource() };
    // A different aspect ratio shows that the axes scale apart: the width grows about 1.82 times
    // and the height 1.09, so TimeL goes from 75 x 101 to 136 x 110. The clear button does not
    // stretch sideways with the rest, going from 22 x 20 to 23 x 21.
    panel.setSize (1000, 300);
    using P = QvTessel_SimpleDelayPanel;
    using R = juce::Rectangle<int>;
    EXPECT_EQ (panel.getKnob (P::timeLKnob).getBounds(), R (106, 40, 136, 110));
    EXPECT_EQ (panel.getTimeDisplay().getBounds(), R (106, 157, 357, 66));
    EXPECT_EQ (panel.getRangeButton().getBounds(), R (106, 244, 357, 35));
    EXPECT_EQ (panel.getToggle (P::invToggle).getBounds(), R (761, 124, 48, 25));
    EXPECT_EQ (panel.getClearButton().getBounds(), R (884, 12, 23, 21));
}
