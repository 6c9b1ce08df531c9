// The strip's Undo and Redo on a real editor: two knob gestures and a randomise, walked back and forth
// one step at a time, and nothing at all when there is nothing to undo or redo.
#include "MenuPanelTestSupport.h"

using S = QvTessel_MenuPanel;
using qvtest::MenuStripFixture;

namespace
{
    using Snapshot = std::vector<float>;

    Snapshot snapshot (juce::AudioProcessor& p)
    {
        Snapshot s;
        for (auto* parameter : p.getParameters())
            s.push_back (parameter->getValue());
        return s;
    }

    /** "" when equal, else the first parameter that differs. */
    juce::String difference (juce::AudioProcessor& p, const Snapshot& a, const Snapshot& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs (a[i] - b[i]) > 1.0e-5f)
                return p.getParameters()[(int) i]->getName (64) + ": " + juce::String (a[i]) + " vs " + juce::String (b[i]);
        return {};
    }

    /** The parameter state writes values into its tree on a timer: true once every value is there. */
    bool treeHoldsEveryValue (juce::AudioProcessorValueTreeState& state)
    {
        for (auto* parameter : state.processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto child = state.state.getChildWithProperty ("id", ranged->paramID);
            const auto plain = ranged->convertFrom0to1 (ranged->getValue());
            if (! child.isValid() || std::abs ((float) child.getProperty ("value") - plain) > 1.0e-4f * (1.0f + std::abs (plain)))
                return false;
        }
        return true;
    }
}

struct MenuStripUndo : MenuStripFixture
{
    void settle()
    {
        ASSERT_TRUE (qvtest::pumpUntil ([this] { return treeHoldsEveryValue (processor.getValueTreeState()); }));
    }

    void press (S::Slot slot)
    {
        button (slot).triggerClick();
        qvtest::dispatchPendingMessages();
    }

    /** A real drag on a knob: the attachment begins one undo transaction per gesture. */
    void turn (juce::Slider& knob, float dy)
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        qvtest::dragGesture (knob, centre, { centre.translated (0.0f, dy * 0.5f), centre.translated (0.0f, dy) });
        settle();
    }
};

TEST_F (MenuStripUndo, WalksTwoGesturesAndARandomiseBackAndForthOneStepAtATime)
{
    open();
    settle();
    processor.getUndoManager().clearUndoHistory();
    auto& p = processor;

    // Nothing to undo or redo: nothing changes.
    const auto initial = snapshot (p);
    press (S::undoSlot);
    press (S::redoSlot);
    EXPECT_EQ (difference (p, snapshot (p), initial), "");

    auto& amp = editor->getMainPanel()->getAmpPanPanel();
    turn (amp.getVolumeKnob().getFxKnob(), -60.0f);
    const auto afterVolume = snapshot (p);
    ASSERT_NE (difference (p, afterVolume, initial), "");

    turn (amp.getPanKnob().getFxKnob(), 40.0f);
    const auto afterPan = snapshot (p);
    ASSERT_NE (difference (p, afterPan, afterVolume), "");

    // The delay unit's dice, as a left press asks for it.
    auto& dice = editor->getMainPanel()->getMasterSection().getRndPanel().getUnit (1).getDiceButton();
    const auto savedModifiers = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
    dice.mouseDown (qvtest::mouseAt (dice, { 2.0f, 2.0f }, juce::ModifierKeys::currentModifiers, { 2.0f, 2.0f }));
    juce::ModifierKeys::currentModifiers = savedModifiers;
    settle();
    const auto afterRandomise = snapshot (p);
    ASSERT_NE (difference (p, afterRandomise, afterPan), "");

    const std::vector<const Snapshot*> steps { &initial, &afterVolume, &afterPan, &afterRandomise };
    for (int i = 2; i >= -1; --i)   // the last press finds nothing left to undo
    {
        press (S::undoSlot);
        EXPECT_EQ (difference (p, snapshot (p), *steps[(size_t) juce::jmax (0, i)]), "") << "undo to step " << i;
    }
    for (int i = 1; i <= 4; ++i)    // and the last redo nothing left to redo
    {
        press (S::redoSlot);
        EXPECT_EQ (difference (p, snapshot (p), *steps[(size_t) juce::jmin (3, i)]), "") << "redo to step " << i;
    }

    // The knobs follow the parameters they show.
    press (S::undoSlot);
    press (S::undoSlot);
    auto* volume = processor.getValueTreeState().getParameter ("amp_vol");
    EXPECT_NEAR (amp.getVolumeKnob().getFxKnob().getValue(), volume->convertFrom0to1 (volume->getValue()), 1.0e-4);
}
