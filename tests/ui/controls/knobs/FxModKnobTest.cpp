/*
 * Exercises one modulation slot: how its source number turns into a label, colours and a cursor,
 * and how menu answers, drops and drags reach the parameters of a real processor. Most tests use a
 * fixture whose knob is attached to "amp_pan", so the slot is driven both from the parameter side
 * and from its own methods. Parameter changes made on the test's thread are checked straight
 * afterwards without pumping messages; only closing a menu has to be waited for. Source 0 means
 * none, 1 to 4 are the mod units and 5 to 8 the macros.
 */
#include "../ControlTestSupport.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/looks/QvCLAF_Base.h"

using namespace qvtest;

namespace
{
    /** A knob bound to "amp_pan" of a real processor; slot 1 of it is the slot under test. */
    struct SlotFixture : public ::testing::Test
    {
        // The order of the members matters: each reference binds to an object built above it, and
        // destruction runs in reverse, so the knob lets go of the parameters before the processor
        // and the look are gone.
        SharedRef<QvCLAF_Base> rootLook;
        QvtesselAudioProcessor processor;
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
        PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
        QvModulatableKnob knob;
        FxModKnob& slot = knob.getModKnob (0);
        FxModKnob& slot2 = knob.getModKnob (1);

        SlotFixture()
        {
            knob.setSize (66, 74);
            knob.attachToParameter (state, "amp_pan");
        }

        juce::Colour depthColour (int id) { return slot.getDepthSlider().findColour (id); }
    };

    // Carries only the description, with no source component and a zero position, so the slot has
    // to decide by the name alone.
    juce::DragAndDropTarget::SourceDetails dragOf (const juce::String& description)
    {
        return { description, nullptr, {} };
    }
}

TEST_F (SlotFixture, SourceDisplayFollowsEverySourceInBothColourSets)
{
    // The default set has to come first, because the fixture's slot is switched to the alternative
    // set once and stays there for the second pass.
    for (const bool alt : { false, true })
    {
        if (alt)
            slot.useAltModColours();
        // Each set is four consecutive palette entries, 33 to 36 or 37 to 40. Source 3 in the
        // alternative set is 37 + 3 - 1 = 39.
        const int unitBase = alt ? 37 : 33;

        for (int source = 0; source <= 8; ++source)
        {
            SCOPED_TRACE ("alt " + juce::String ((int) alt) + " source " + juce::String (source));
            setParam (state, "amp_pan_modsrc1", (float) source);

            const auto expectedTrack = source == 0 ? palette[42]
                                     : source <= 4 ? palette[unitBase + source - 1] : palette[44];
            // Only the unit colours are brightened for the text; the macro colour and the colour
            // for no source are used as they are.
            const auto expectedText = source >= 1 && source <= 4 ? expectedTrack.brighter (0.35f) : expectedTrack;
            const auto expectedBox = source == 0 ? slot.getBackgroundColour() : juce::Colour (0xff303030);

            EXPECT_EQ (slot.getDepthSlider().getTextValueSuffix(),
                       juce::StringArray ({ "", "1", "2", "3", "4", "1", "2", "3", "4" })[source]);
            EXPECT_EQ (depthColour (juce::Slider::trackColourId), expectedTrack);
            EXPECT_EQ (depthColour (juce::Slider::textBoxTextColourId), expectedText);
            EXPECT_EQ (depthColour (juce::Slider::textBoxBackgroundColourId), expectedBox);
            EXPECT_EQ (slot.getDepthSlider().getMouseCursor(),
                       source == 0 ? juce::MouseCursor (juce::MouseCursor::NormalCursor)
                                   : juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
            // The ring colour of slot 1 reaches the enclosing knob; slot 2's ring stays untouched.
            EXPECT_EQ (knob.getFxKnob().findColour (juce::Slider::textBoxOutlineColourId), expectedTrack);
            EXPECT_EQ (knob.getFxKnob().findColour (juce::Slider::trackColourId), palette[42]);
            EXPECT_EQ (slot.hasSource(), source > 0);
        }
    }
    EXPECT_TRUE (slot.usesAltColours());
}

TEST (FxModKnob, FractionalSourceFromCodeShowsItsWholePart)
{
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    FxModKnob slot;   // unbound: its source slider takes any value in 0..8
    // The fraction is cut off, not rounded: 3.9 counts as source 3, whose zero-based unit index is
    // 2, which gives palette entry 33 + 2 = 35.
    slot.setSource (3.9);
    EXPECT_EQ (slot.getDepthSlider().getTextValueSuffix(), "3");
    EXPECT_EQ (slot.getDepthSlider().findColour (juce::Slider::trackColourId), slot.getUnitColour (2));
    EXPECT_EQ (slot.getUnitColour (2), palette[35]);
}

TEST_F (SlotFixture, SourceDisplayNeverWritesTheDepth)
{
    // A stored depth with no source survives the display refresh of attach, of source changes and of
    // useAltModColours: only the slot's own "Clear" and clearSlot zero it.
    setParam (state, "amp_pan_modsrc1", 2.0f);
    setParam (state, "amp_pan_moddep1", 0.3f);
    // The source is taken away through the parameter, as a host would do it, and not through the
    // menu's "Clear", so the depth of 0.3 has to stay.
    setParam (state, "amp_pan_modsrc1", 0.0f);
    slot.updateSourceDisplay();
    slot.useAltModColours();
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_moddep1"), 0.3f);

    slot.clearSlot();
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_moddep1"), 0.0f);
}

TEST (FxModKnob, HostStateWithoutSourceKeepsItsDepthWhenAKnobAttaches)
{
    // Counts every parameter notification the processor sends, so even a write of an unchanged
    // value during the attach would show up if it notified.
    struct ChangeCounter : juce::AudioProcessorListener
    {
        int parameterChanges = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    SharedRef<QvCLAF_Base> rootLook;
    QvtesselAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    setParam (state, "amp_pan_modsrc1", 0.0f);
    setParam (state, "amp_pan_moddep1", 0.3f);
    state.copyState();   // the tree takes the values, as the state's own timer would have it
    // The set-up above may have left undo steps. Clearing them makes the final canUndo check speak
    // for the attach alone.
    processor.getUndoManager().clearUndoHistory();
    processor.getUndoManager().beginNewTransaction();

    ChangeCounter counter;
    processor.addListener (&counter);
    {
        // The inner scope destroys the knob while the counter still listens, so a write made when
        // the knob detaches would be counted too.
        QvModulatableKnob knob;
        knob.setSize (66, 74);
        knob.attachToParameter (state, "amp_pan");
        // Runs updates that the attach may have posted, which would otherwise arrive after the
        // checks.
        dispatchPendingMessages();
        EXPECT_FLOAT_EQ ((float) knob.getModKnob (0).getDepth(), 0.3f);
    }
    processor.removeListener (&counter);

    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_moddep1"), 0.3f);
    EXPECT_EQ (counter.parameterChanges, 0);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (SlotFixture, SourceMenuItemsAndOptions)
{
    const auto menu = FxModKnob::createSourceMenu();
    const juce::StringArray texts { "Clear", "Mod Unit 1", "Mod Unit 2", "Mod Unit 3", "Mod Unit 4",
                                    "Macro 1", "Macro 2", "Macro 3", "Macro 4" };
    juce::PopupMenu::MenuItemIterator it (menu);
    int n = 0;
    while (it.next())
    {
        const auto& item = it.getItem();
        // Item IDs are the source number plus one, since JUCE reports 0 for a dismissed menu:
        // "Clear" is 1, "Mod Unit 1" is 2 and "Macro 4" is 9.
        EXPECT_EQ (item.itemID, n + 1);
        EXPECT_EQ (item.text, texts[n]);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        ++n;
    }
    EXPECT_EQ (n, 9);

    juce::Component top;
    top.setSize (400, 300);
    top.addAndMakeVisible (knob);
    slot.setSize (17, 17);   // the owner keeps it at zero size; any size shows the options' arithmetic
    const auto options = slot.createSourceMenuOptions();
    EXPECT_EQ (options.getTargetComponent(), &slot.getDepthSlider());
    EXPECT_EQ (options.getTargetScreenArea(), slot.getDepthSlider().getScreenBounds());
    EXPECT_EQ (options.getParentComponent(), &top);
    // Follows from the size set above: 3 x 17 = 51, while the item height is the 17 itself.
    EXPECT_EQ (options.getMinimumWidth(), 51);
    EXPECT_EQ (options.getMaximumNumColumns(), 8);
    EXPECT_EQ (options.getStandardItemHeight(), 17);
}

TEST_F (SlotFixture, SourceMenuAnswersReachTheParameters)
{
    auto answer = slot.createSourceMenuCallback();

    // The answer is an item ID, so the source is one less: 7 - 1 = 6, the second macro. All macros
    // share palette entry 44.
    answer (7);   // "Macro 2"
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_modsrc1"), 6.0f);
    EXPECT_EQ (depthColour (juce::Slider::trackColourId), palette[44]);

    setParam (state, "amp_pan_moddep1", 0.4f);
    answer (0);   // dismissed: nothing changes
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_modsrc1"), 6.0f);

    // Changing from one source to another keeps the depth of 0.4; only "Clear" below resets it.
    answer (4);   // "Mod Unit 3"
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_modsrc1"), 3.0f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_moddep1"), 0.4f);

    answer (1);   // "Clear": no source and no depth
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_modsrc1"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_moddep1"), 0.0f);
}

// A menu can outlive the slot that opened it, so the callback must notice that its slot is gone.
// An ordinary choice and "Clear" are both tried, as they act on the slot differently.
TEST (FxModKnob, AnswerAfterTheSlotIsGoneIsHarmless)
{
    auto slot = std::make_unique<FxModKnob>();
    auto answer = slot->createSourceMenuCallback();
    slot.reset();
    answer (4);
    answer (1);
    SUCCEED();
}

TEST_F (SlotFixture, DisabledSlotShowsNoMenuAndRightDragNeverMovesTheDepth)
{
    juce::Component top;
    top.setSize (200, 200);
    top.addAndMakeVisible (knob);
    slot.setSize (40, 40);
    auto& depth = slot.getDepthSlider();
    setParam (state, "amp_pan_modsrc1", 1.0f);

    // A left drag leaves the slider's drag state behind.
    dragGesture (depth, { 20, 20 }, { { 20, 10 } });
    // Ten pixels up out of the 250 that span the range -1 to 1 give about 0.08. The exact value is
    // kept as the reference for the right drags below.
    const double afterLeftDrag = depth.getValue();
    EXPECT_NE (afterLeftDrag, 0.0);

    // Enabled: the right press opens the menu, and the drag that follows leaves the depth alone.
    auto* modalManager = juce::ModalComponentManager::getInstance();
    dragGesture (depth, { 20, 20 }, { { 20, 0 }, { 40, -30 } }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_GT (modalManager->getNumModalComponents(), 0);
    EXPECT_EQ (depth.getValue(), afterLeftDrag);
    // Closing is asynchronous. Without the wait that follows, this menu could still be counted
    // when the disabled slot is checked for opening none.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([&] { return modalManager->getNumModalComponents() == 0; }));

    // Only the knob is disabled; the slot has to follow its owner.
    knob.setEnabled (false);
    EXPECT_FALSE (slot.isEnabled());
    dragGesture (depth, { 20, 20 }, { { 20, 0 }, { 40, -30 } }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (depth.getValue(), afterLeftDrag);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_moddep1"), (float) afterLeftDrag);
}

TEST_F (SlotFixture, DragAndDropTarget)
{
    // Names are matched exactly, including case: the units are written "Mod1" and the macros
    // "macro4".
    EXPECT_TRUE (slot.isInterestedInDragSource (dragOf ("Mod1")));
    EXPECT_TRUE (slot.isInterestedInDragSource (dragOf ("macro4")));
    EXPECT_FALSE (slot.isInterestedInDragSource (dragOf ("mod1")));
    EXPECT_FALSE (slot.isInterestedInDragSource (dragOf ("Macro1")));
    EXPECT_FALSE (slot.isInterestedInDragSource (dragOf ("")));
    EXPECT_TRUE (slot.shouldDrawDragImageWhenOver());

    slot.setBackgroundColour (juce::Colour (0xff112233));
    for (const bool alt : { false, true })
    {
        if (alt)
            slot.useAltModColours();   // the highlight keeps the default unit colours
        const auto names = slot.getDragSourceNames();
        // The names come in source order, units before macros, so index i below 4 maps to palette
        // entry 33 + i and the rest to the macro colour.
        for (int i = 0; i < names.size(); ++i)
        {
            SCOPED_TRACE (names[i]);
            slot.itemDragEnter (dragOf (names[i]));
            EXPECT_EQ (depthColour (juce::Slider::backgroundColourId),
                       (i < 4 ? palette[33 + i] : palette[44]).brighter (0.3f));
            slot.itemDragExit (dragOf (names[i]));
            EXPECT_EQ (depthColour (juce::Slider::backgroundColourId), juce::Colour (0xff112233));
        }
    }

    slot.itemDragEnter (dragOf ("mod1"));   // unknown names change nothing
    EXPECT_EQ (depthColour (juce::Slider::backgroundColourId), juce::Colour (0xff112233));

    slot.itemDragEnter (dragOf ("macro2"));
    // The drop comes without an itemDragExit before it, so itemDropped itself has to put the
    // background back. The source is 4 + 2 = 6 for "macro2".
    slot.itemDropped (dragOf ("macro2"));
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_modsrc1"), 6.0f);
    EXPECT_EQ (depthColour (juce::Slider::backgroundColourId), juce::Colour (0xff112233));
    slot.itemDropped (dragOf ("Mod3"));
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_modsrc1"), 3.0f);
    EXPECT_EQ (depthColour (juce::Slider::trackColourId), palette[39]);   // the alternative set is in use
    // An unknown name must leave the source at 3 and not reset it to none.
    slot.itemDropped (dragOf ("mod1"));
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_modsrc1"), 3.0f);

    knob.setEnabled (false);
    EXPECT_FALSE (slot.isInterestedInDragSource (dragOf ("Mod1")));
    EXPECT_FALSE (slot2.isInterestedInDragSource (dragOf ("Mod1")));
}

TEST_F (SlotFixture, ColourSetters)
{
    // This setter and setDepthOutlineColour write the same slider colour, so the later call wins.
    slot.setOutlineColour (juce::Colour (0xff010203));
    EXPECT_EQ (depthColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff010203));
    slot.setDepthOutlineColour (juce::Colour (0xff040506));
    EXPECT_EQ (depthColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff040506));
    EXPECT_EQ (slot.getDepthOutlineColour(), juce::Colour (0xff040506));
    slot.setDepthTextColour (juce::Colour (0xff070809));
    EXPECT_EQ (depthColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff070809));

    slot.setAltUnitColours();   // no refresh: the track keeps the colour of the last display
    setParam (state, "amp_pan_modsrc1", 0.0f);
    EXPECT_EQ (slot.getUnitColour (0), palette[37]);
    // setAltUnitColours swaps the colours without raising this flag; useAltModColours is the call
    // that also makes it true.
    EXPECT_FALSE (slot.usesAltColours());
}
