// Every control of the editor's panels against its parameter: host changes reach the control, user
// changes reach the parameter, and one undo reverts a gesture.
#include "EditorTestSupport.h"
#include <thread>

namespace
{
    using MP = QvTessel_MainPanel;

    // Ties a parameter ID to the slider that edits it. The slider is looked up through the main
    // panel when a test runs, so the table can be built without an editor.
    struct SliderCase
    {
        juce::String id;
        std::function<juce::Slider& (MP&)> slider;
        bool dragByMouse; // shown controls take a real drag gesture; hidden slot sliders take their own set-up
    };

    // The same pairing for on/off parameters, which are all tested by a click and so need no
    // gesture flag.
    struct ButtonCase
    {
        juce::String id;
        std::function<juce::Button& (MP&)> button;
    };

    // The 14 modulatable knobs with the ID stem of each: eight listed by hand and six from the
    // three EQ bands. Each lambda spells out its reference return, since a deduced return type
    // would drop the reference and ask for a copy of the component.
    std::vector<std::pair<juce::String, std::function<QvModulatableKnob& (MP&)>>> knobs()
    {
        std::vector<std::pair<juce::String, std::function<QvModulatableKnob& (MP&)>>> k {
            { "amp_vol", [] (MP& m) -> QvModulatableKnob& { return m.getAmpPanPanel().getVolumeKnob(); } },
            { "amp_pan", [] (MP& m) -> QvModulatableKnob& { return m.getAmpPanPanel().getPanKnob(); } },
            { "ducker_sens", [] (MP& m) -> QvModulatableKnob& { return m.getDuckerPanel().getKnob (0); } },
            { "ducker_atk", [] (MP& m) -> QvModulatableKnob& { return m.getDuckerPanel().getKnob (1); } },
            { "ducker_rel", [] (MP& m) -> QvModulatableKnob& { return m.getDuckerPanel().getKnob (2); } },
            { "master_in", [] (MP& m) -> QvModulatableKnob& { return m.getMasterSection().getKnob (0); } },
            { "master_mix", [] (MP& m) -> QvModulatableKnob& { return m.getMasterSection().getKnob (1); } },
            { "master_out", [] (MP& m) -> QvModulatableKnob& { return m.getMasterSection().getKnob (2); } },
        };
        const char* bands[] = { "low", "mid", "high" };
        for (int b = 0; b < 3; ++b)
        {
            // The band index is captured by value because the lambda runs long after this loop has
            // ended.
            k.push_back ({ juce::String ("eq_") + bands[b] + "_gain", [b] (MP& m) -> QvModulatableKnob& { return m.getEqPanel().getGainKnob (b); } });
            k.push_back ({ juce::String ("eq_") + bands[b] + "_freq", [b] (MP& m) -> QvModulatableKnob& { return m.getEqPanel().getFreqKnob (b); } });
        }
        return k;
    }

    // Expands each knob into five cases, its main slider plus depth and source for two modulation
    // slots, then adds the four randomise ranges.
    std::vector<SliderCase> sliderCases()
    {
        std::vector<SliderCase> cases;
        for (auto& [id, knob] : knobs())
        {
            // A copy the lambdas can keep: the list from knobs() is gone once the loop ends, while
            // the cases are returned to the caller.
            auto k = knob;
            cases.push_back ({ id, [k] (MP& m) -> juce::Slider& { return k (m).getFxKnob(); }, true });
            for (int s = 0; s < 2; ++s)
            {
                // Slots count from 0 in the panel but from 1 in the IDs, so slot 0 of amp_vol is
                // amp_vol_moddep1 and amp_vol_modsrc1.
                const auto n = juce::String (s + 1);
                cases.push_back ({ id + "_moddep" + n, [k, s] (MP& m) -> juce::Slider& { return k (m).getModKnob (s).getDepthSlider(); }, false });
                cases.push_back ({ id + "_modsrc" + n, [k, s] (MP& m) -> juce::Slider& { return k (m).getModKnob (s).getSourceSlider(); }, false });
            }
        }
        // The order must match the unit indices of the randomise panel, as the position in this
        // array picks the unit.
        const char* ranges[] = { "rnd_range_all", "rnd_range_dl", "rnd_range_amp", "rnd_range_eq" };
        for (int u = 0; u < 4; ++u)
            cases.push_back ({ ranges[u], [u] (MP& m) -> juce::Slider& { return m.getMasterSection().getRndPanel().getUnit (u).getRangeBox(); }, true });
        return cases;
    }

    std::vector<ButtonCase> buttonCases()
    {
        return {
            { "master_lim", [] (MP& m) -> juce::Button& { return m.getMasterSection().getSwitch (0); } },
            { "master_byp", [] (MP& m) -> juce::Button& { return m.getMasterSection().getSwitch (1); } },
            { "ducker_onoff", [] (MP& m) -> juce::Button& { return m.getDuckerPanel().getPowerButton(); } },
            { "ducker_sc", [] (MP& m) -> juce::Button& { return m.getDuckerPanel().getSideChainButton(); } },
            { "eq_onoff", [] (MP& m) -> juce::Button& { return m.getEqPanel().getPowerButton(); } },
        };
    }

    /** Sets a parameter's normalised value from another thread, as a host's automation does. */
    void hostSets (juce::AudioProcessorValueTreeState& state, const juce::String& id, float normalised)
    {
        // The join means the parameter already holds the value on return. The control may still
        // lag behind, as it is updated on the message thread, so callers pump messages before they
        // check it.
        std::thread ([&state, id, normalised] { state.getParameter (id)->setValueNotifyingHost (normalised); }).join();
    }

    // The value in the parameter's own units, comparable with a slider's value, not the normalised
    // 0 to 1 that hostSets takes.
    float plain (juce::AudioProcessorValueTreeState& state, const juce::String& id) { return qvtest::paramValue (state, id); }
}

struct EditorBindings : qvtest::EditorFixture
{
    // Each test gets a new fixture and so starts from a fresh processor with an open editor at
    // default values.
    void SetUp() override { open(); }
};

// Takes each slider through the same round trip: host to control, control to parameter, then undo
// back through both. Parameter checks after the user's change are immediate, while control checks
// that depend on a message wait for it.
TEST_F (EditorBindings, EverySliderFollowsTheHostAndWritesTheParameterUndoably)
{
    auto& state = processor.getValueTreeState();
    auto& undo = processor.getUndoManager();
    const auto cases = sliderCases();
    // 14 knobs with 5 sliders each, plus 4 ranges, make 74 cases. A shorter table would otherwise
    // pass unnoticed.
    ASSERT_EQ (cases.size(), 14u * 5u + 4u);

    for (auto& c : cases)
    {
        auto& slider = c.slider (mainPanel());
        auto* param = state.getParameter (c.id);
        ASSERT_NE (param, nullptr) << c.id;
        // Only the EQ and ducker knobs start disabled, so the ID prefix is enough to choose the
        // power switch. It stays on for the later cases of that section.
        if (! slider.isEnabled())
            processor.getValueTreeState().getParameter (c.id.startsWith ("eq_") ? "eq_onoff" : "ducker_onoff")->setValueNotifyingHost (1.0f);
        ASSERT_TRUE (slider.isEnabled()) << c.id;

        // Host: a value away from the current one, set on another thread, reaches the control.
        const float target = param->getValue() < 0.5f ? 0.75f : 0.25f;
        hostSets (state, c.id, target);
        // Read back from the parameter, not worked out from the target, so that any snapping to
        // steps is part of the expectation.
        const float expected = param->convertFrom0to1 (param->getValue());
        EXPECT_TRUE (qvtest::pumpUntil ([&] { return std::abs (slider.getValue() - expected) < 1.0e-4; }))
            << c.id << ": " << slider.getValue() << " vs " << expected;

        // User: one gesture moves the parameter; one undo takes it back.
        qvtest::flushToTree (processor);
        undo.beginNewTransaction();
        const float before = plain (state, c.id);
        if (c.dragByMouse)
            qvtest::dragGesture (slider, { 5.0f, 5.0f }, { { 5.0f, -20.0f }, { 5.0f, -60.0f } });
        else
            slider.setValue (slider.getValue() == slider.getMinimum() ? slider.getMaximum() : slider.getMinimum(),
                             juce::sendNotificationSync);
        EXPECT_NE (plain (state, c.id), before) << c.id;
        EXPECT_NEAR (plain (state, c.id), (float) slider.getValue(), 1.0e-4f) << c.id;

        // Brings the user's change into the tree, where undo can find it, and closes its
        // transaction before undoing.
        qvtest::flushToTree (processor);
        undo.beginNewTransaction();
        processor.undo();
        EXPECT_NEAR (plain (state, c.id), before, 1.0e-4f) << c.id;
        // The parameter is back at once, but the slider may follow only when messages are
        // dispatched.
        EXPECT_TRUE (qvtest::pumpUntil ([&] { return std::abs (slider.getValue() - before) < 1.0e-4; })) << c.id;
    }
}

// The host switches each button on and off again first, so the click always starts from off and
// must write 1.
TEST_F (EditorBindings, EverySwitchFollowsTheHostAndAClickWritesTheParameterUndoably)
{
    auto& state = processor.getValueTreeState();
    auto& undo = processor.getUndoManager();
    for (auto& c : buttonCases())
    {
        auto& button = c.button (mainPanel());
        EXPECT_FALSE (button.getToggleState()) << c.id; // all default off

        hostSets (state, c.id, 1.0f);
        EXPECT_TRUE (qvtest::pumpUntil ([&] { return button.getToggleState(); })) << c.id;
        hostSets (state, c.id, 0.0f);
        EXPECT_TRUE (qvtest::pumpUntil ([&] { return ! button.getToggleState(); })) << c.id;

        qvtest::flushToTree (processor);
        undo.beginNewTransaction();
        // Posts the click as a message instead of running it here, hence the wait for the toggle
        // state.
        button.triggerClick();
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return button.getToggleState(); })) << c.id;
        EXPECT_EQ (plain (state, c.id), 1.0f) << c.id;

        // The same flush and new transaction as for the sliders, so one undo covers exactly the
        // click.
        qvtest::flushToTree (processor);
        undo.beginNewTransaction();
        processor.undo();
        EXPECT_EQ (plain (state, c.id), 0.0f) << c.id;
        EXPECT_TRUE (qvtest::pumpUntil ([&] { return ! button.getToggleState(); })) << c.id;
    }
}

// Power governs the knobs and their modulation slots, and both sections are switched from another
// thread to show that enablement follows automation as well as clicks.
TEST_F (EditorBindings, DuckerAndEqKnobsFollowTheirPowerUnderAutomation)
{
    auto& state = processor.getValueTreeState();
    auto& ducker = mainPanel().getDuckerPanel();
    auto& eq = mainPanel().getEqPanel();

    std::vector<QvModulatableKnob*> duckerKnobs { &ducker.getKnob (0), &ducker.getKnob (1), &ducker.getKnob (2) };
    std::vector<QvModulatableKnob*> eqKnobs;
    for (int b = 0; b < 3; ++b)
    {
        eqKnobs.push_back (&eq.getGainKnob (b));
        eqKnobs.push_back (&eq.getFreqKnob (b));
    }
    // True only if each knob and both its slots agree with the wanted state. A mixed set fails for
    // on as well as for off, so a half-finished change cannot satisfy either wait.
    const auto allEnabled = [] (const std::vector<QvModulatableKnob*>& ks, bool on)
    {
        for (auto* k : ks)
            if (k->isEnabled() != on || k->getModKnob (0).isEnabled() != on || k->getModKnob (1).isEnabled() != on)
                return false;
        return true;
    };

    // Power off by default: every knob and slot is disabled; the side chain stays usable.
    EXPECT_TRUE (allEnabled (duckerKnobs, false));
    EXPECT_TRUE (allEnabled (eqKnobs, false));
    EXPECT_TRUE (ducker.getSideChainButton().isEnabled());

    hostSets (state, "ducker_onoff", 1.0f);
    hostSets (state, "eq_onoff", 1.0f);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return allEnabled (duckerKnobs, true) && allEnabled (eqKnobs, true); }));

    // The side chain changes no enablement.
    hostSets (state, "ducker_sc", 1.0f);
    // Waits until the side chain's change has arrived, so the check after it cannot pass merely by
    // being early.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return ducker.getSideChainButton().getToggleState(); }));
    EXPECT_TRUE (allEnabled (duckerKnobs, true));

    hostSets (state, "ducker_onoff", 0.0f);
    hostSets (state, "eq_onoff", 0.0f);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return allEnabled (duckerKnobs, false) && allEnabled (eqKnobs, false); }));
    // The side chain is on and the ducker off here, and its button must still be usable.
    EXPECT_TRUE (ducker.getSideChainButton().isEnabled());
}

// These buttons store their state as properties of the UI state, not as parameters, so the undo
// history must stay empty.
TEST_F (EditorBindings, LockAndOptionClicksStoreTheNewStateWithoutUndo)
{
    auto& ui = processor.getUiState();
    auto& undo = processor.getUndoManager();
    auto& master = mainPanel().getMasterSection();
    // Drops whatever opening the editor may have recorded, so canUndo() below speaks for the
    // clicks alone.
    undo.clearUndoHistory();

    struct Case { juce::Button* button; juce::Identifier property; };
    for (auto c : { Case { &master.getLockButton(), StateIds::masterLock },
                    Case { &master.getRndPanel().getOptionButton (0), StateIds::rndOptFxType },
                    Case { &master.getRndPanel().getOptionButton (1), StateIds::rndOptMod } })
    {
        // One click on and one click off, which leaves each property at 0. The last check of this
        // test relies on that for the lock.
        for (int expected : { 1, 0 })
        {
            c.button->triggerClick();
            ASSERT_TRUE (qvtest::pumpUntil ([&] { return c.button->getToggleState() == (expected == 1); }));
            EXPECT_EQ ((int) ui.getProperty (c.property), expected) << c.property.toString();
        }
    }
    EXPECT_FALSE (undo.canUndo());

    // Outside an editor a click changes only the button.
    QvTessel_InOutRndPanel loose (&processor.getOutputMeter (0), &processor.getOutputMeter (1), {}, false, false, false);
    loose.getLockButton().triggerClick();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return loose.getLockButton().getToggleState(); }));
    // The loose button is now on, while the stored lock keeps the 0 left by the loop.
    EXPECT_EQ ((int) ui.getProperty (StateIds::masterLock), 0);
}

// Uses an editor that records each randomise request, so the test sees the unit's name and whether
// the right button was pressed without depending on random results.
TEST (EditorDice, LeftAndRightPressesRandomiseOrClearTheUnitsGroup)
{
    QvtesselAudioProcessor processor;
    qvtest::RecordingEditor editor (processor);
    auto& rnd = editor.getMainPanel()->getMasterSection().getRndPanel();
    // The current modifiers are global to the process, so they are put back after the loop for the
    // tests that follow.
    const auto saved = juce::ModifierKeys::currentModifiers;

    for (int u = 0; u < QvTessel_RndPanel::numUnits; ++u)
    {
        auto& dice = rnd.getUnit (u).getDiceButton();
        for (bool right : { false, true })
        {
            // Set globally as well as in the event, so both sources report the same button.
            juce::ModifierKeys::currentModifiers = right ? juce::ModifierKeys::rightButtonModifier
                                                         : juce::ModifierKeys::leftButtonModifier;
            dice.mouseDown (qvtest::mouseAt (dice, { 2.0f, 2.0f }, juce::ModifierKeys::currentModifiers, { 2.0f, 2.0f }));
            // The press is handled on mouse down and the button does not stay in its pressed
            // state.
            EXPECT_FALSE (dice.isDown());
            ASSERT_FALSE (editor.calls.isEmpty());
            EXPECT_EQ (editor.calls.getLast().first, QvTessel_RndPanel::unitNames[u]);
            EXPECT_EQ (editor.calls.getLast().second, right);
        }
    }
    juce::ModifierKeys::currentModifiers = saved;
    // The loop looks only at the latest call, so the total is what shows that each press asked
    // exactly once.
    EXPECT_EQ (editor.calls.size(), 2 * QvTessel_RndPanel::numUnits);

    // A loose unit has no editor to ask.
    RndUnitPanel loose ("DL");
    // There is nothing to compare here: the test passes if the press returns without an editor
    // among the unit's parents.
    loose.getDiceButton().mouseDown (qvtest::mouseAt (loose.getDiceButton(), {}, {}, {}));
}
