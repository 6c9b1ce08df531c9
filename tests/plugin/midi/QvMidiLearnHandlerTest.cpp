/*
 * Tests how a MIDI controller number gets tied to a control ID. The learn choice of the menu makes
 * an ID the target and starts a time-out; a controller number arriving before it ends is assigned
 * to that target, one controller to one control. The tests play the menu, the timer and the MIDI
 * input themselves by calling the handler directly, so they neither open a menu nor wait. The last
 * ones check which component supplies the ID and that learnable IDs stay apart from the
 * processor's parameters.
 */
#include "plugin/midi/QvMidiLearnHandler.h"
#include "plugin/PluginProcessor.h"
#include <gtest/gtest.h>

namespace
{
    // One menu item reduced to the values the tests compare, so a whole menu can be checked with a
    // single vector comparison.
    struct MenuLine
    {
        int itemId;
        juce::String text;
        bool enabled, separator;

        bool operator== (const MenuLine& o) const
        {
            return itemId == o.itemId && text == o.text && enabled == o.enabled && separator == o.separator;
        }
    };

    // googletest finds this operator by argument-dependent lookup when it prints a failed
    // comparison, so it has to stay in the namespace of MenuLine.
    std::ostream& operator<< (std::ostream& os, const MenuLine& l)
    {
        return os << "{" << l.itemId << " \"" << l.text << "\" " << l.enabled << " " << l.separator << "}";
    }

    std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuLine> lines;
        // next() has to run before the first getItem(), because a new iterator does not yet stand
        // on an item.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            lines.push_back ({ item.itemID, item.text, item.isEnabled, item.isSeparator });
        }
        return lines;
    }

    std::vector<MenuLine> expectedMenu (const juce::String& assigned)
    {
        // The separator is expected with ID 0, no text and the enabled flag set. The last line is
        // disabled because it only displays the assigned number, or "---" when there is none.
        return { { 1, "Midi Learn", true, false }, { 2, "Midi UnLearn", true, false }, { 0, {}, true, true },
                 { 3, "Assigned CC: " + assigned, false, false } };
    }

    /** Learns controller cc for id through the menu result and an incoming controller. */
    void learn (QvMidiLearnHandler& h, const juce::String& id, int cc)
    {
        // The menu choice has to come first: a controller that arrives without a learn target
        // assigns nothing.
        h.handleMidiLearnMenuResult (QvMidiLearnHandler::learnItem, id);
        h.handleIncomingController (cc);
    }

    const juce::String stepNote = "seqstep3_note";
    const juce::String matrixAmount = "modmatrix2_amt";
}

TEST (QvMidiLearnHandler, MenuShowsTheAssignedController)
{
    QvMidiLearnHandler h;
    EXPECT_EQ (linesOf (h.createMidiLearnMenu (stepNote)), expectedMenu ("---"));

    learn (h, stepNote, 74);
    EXPECT_EQ (linesOf (h.createMidiLearnMenu (stepNote)), expectedMenu ("74"));
    // The assignment shows only in the menu of its own control.
    EXPECT_EQ (linesOf (h.createMidiLearnMenu (matrixAmount)), expectedMenu ("---"));
}

TEST (QvMidiLearnHandler, LearnChoiceStartsLearnModeThatTimesOutAfterFiveSeconds)
{
    QvMidiLearnHandler h;
    h.handleMidiLearnMenuResult (QvMidiLearnHandler::learnItem, stepNote);
    EXPECT_TRUE (h.isLearning());
    EXPECT_EQ (h.getLearnTarget(), stepNote);
    EXPECT_TRUE (h.isTimerRunning());
    EXPECT_EQ (h.getTimerInterval(), 5000);

    // A juce::Timer repeats until it is stopped, so the callback has to stop it as well as end
    // learn mode.
    h.timerCallback(); // the time-out firing
    EXPECT_FALSE (h.isLearning());
    EXPECT_FALSE (h.isTimerRunning());

    h.handleIncomingController (10); // too late: nothing is assigned
    // -1 means that no controller is assigned; 0 could not say so, since it is a valid controller
    // number.
    EXPECT_EQ (h.getAssignedCc (stepNote), -1);
}

TEST (QvMidiLearnHandler, UnlearnChoiceRemovesOnlyThatControlsControllerAndEndsLearnMode)
{
    QvMidiLearnHandler h;
    learn (h, stepNote, 20);
    learn (h, matrixAmount, 21);
    ASSERT_EQ (h.getAssignedCc (stepNote), 20);

    // Learn mode now targets a third control. Unlearning stepNote must end it all the same,
    // although the two IDs differ.
    h.handleMidiLearnMenuResult (QvMidiLearnHandler::learnItem, "seqrow1_on");
    h.handleMidiLearnMenuResult (QvMidiLearnHandler::unlearnItem, stepNote);
    EXPECT_EQ (h.getAssignedCc (stepNote), -1);
    EXPECT_EQ (h.getAssignedCc (matrixAmount), 21);
    EXPECT_FALSE (h.isLearning());
    EXPECT_FALSE (h.isTimerRunning());

    h.unlearn (matrixAmount);
    EXPECT_EQ (h.getAssignedCc (matrixAmount), -1);
}

TEST (QvMidiLearnHandler, DismissedOrDisabledChoicesChangeNothing)
{
    // 0 is what a PopupMenu returns when it is dismissed, assignedCcItem is the disabled display
    // line, and 99 matches no item.
    for (int result : { 0, (int) QvMidiLearnHandler::assignedCcItem, 99 })
    {
        QvMidiLearnHandler h;
        learn (h, stepNote, 5);
        h.handleMidiLearnMenuResult (QvMidiLearnHandler::learnItem, matrixAmount);

        // The result names stepNote while matrixAmount is being learned, so a wrongly accepted
        // choice would show as a lost assignment, a changed target or a stopped timer.
        h.handleMidiLearnMenuResult (result, stepNote);
        EXPECT_EQ (h.getAssignedCc (stepNote), 5) << result;
        EXPECT_TRUE (h.isLearning()) << result;
        EXPECT_EQ (h.getLearnTarget(), matrixAmount) << result;
        EXPECT_TRUE (h.isTimerRunning()) << result;
    }
}

TEST (QvMidiLearnHandler, ControllerAndControlAssignmentsStayOneToOne)
{
    QvMidiLearnHandler h;
    learn (h, stepNote, 30);
    learn (h, stepNote, 2);       // relearning moves the control
    EXPECT_EQ (h.getAssignedCc (stepNote), 2);

    learn (h, matrixAmount, 2);   // another control takes the controller over
    EXPECT_EQ (h.getAssignedCc (matrixAmount), 2);
    EXPECT_EQ (h.getAssignedCc (stepNote), -1);

    // Unassigned entries below 30 are empty; an empty ID must not find them.
    EXPECT_EQ (h.getAssignedCc ({}), -1);
    h.unlearn ({});
    EXPECT_EQ (h.getAssignedCc (matrixAmount), 2);

    h.handleMidiLearnMenuResult (QvMidiLearnHandler::learnItem, stepNote);
    // These are the nearest numbers outside the MIDI range of 0 to 127. They must be ignored
    // without using up learn mode, so a valid controller can still follow.
    for (int outOfRange : { -1, 128 })
        h.handleIncomingController (outOfRange);
    EXPECT_TRUE (h.isLearning());
    EXPECT_EQ (h.getAssignedCc (stepNote), -1);
}

TEST (QvMidiLearnHandlerWindow, MenuTargetIsTheComponentOrItsParent)
{
    QvMidiLearnHandler h;
    struct Case { const char* parentId; const char* childId; const char* expected; };
    // The component's own ID is tried before its parent's. In the third row both are learnable and
    // the child wins; in the second "knob" is not, so the parent's ID is used; in the fourth
    // neither is, which gives an empty string.
    const Case cases[] = {
        { "", "seqstep1_gate", "seqstep1_gate" },
        { "modunit2_lfo_rate", "knob", "modunit2_lfo_rate" },
        { "scale1_deg12", "seqset3_swing", "seqset3_swing" },
        { "master_mix", "simpl_fb", "" },
        { "", "", "" },
    };

    for (const auto& c : cases)
    {
        // child is declared last and so destroyed first, which takes it out of parent while parent
        // still exists.
        juce::Component parent, child;
        parent.setComponentID (c.parentId);
        child.setComponentID (c.childId);
        parent.addAndMakeVisible (child);
        EXPECT_EQ (h.findLearnableId (&child), juce::String (c.expected)) << c.childId;
    }
    EXPECT_EQ (h.findLearnableId (nullptr), juce::String());
}

TEST (QvMidiLearnHandler, NoMenuForAControlThatIsNotLearnable)
{
    QvMidiLearnHandler h;
    juce::Component parent, child;
    parent.setComponentID ("simpl_fb");
    child.setComponentID ("knob");
    parent.addAndMakeVisible (child);

    // The event names child as its component, and neither child nor parent has a learnable ID.
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, &child, &child, juce::Time::getCurrentTime(), {},
                                         juce::Time::getCurrentTime(), 1, false);
    h.showMidiLearnMenu (event);
    // dismissAllActiveMenus returns true if a menu was open, so false shows that none was.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST (QvMidiLearnHandler, NoParameterOfTheProcessorIsLearnable)
{
    QvtesselAudioProcessor processor;
    const auto& learnable = processor.getLearnableIds();
    // An empty list would pass the checks below without testing anything.
    ASSERT_FALSE (learnable.isEmpty());
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            EXPECT_FALSE (learnable.contains (withId->paramID)) << withId->paramID;

    juce::StringArray unique (learnable);
    // false makes the comparison case-sensitive, so IDs that differ only in case count as
    // different.
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), learnable.size());
}
