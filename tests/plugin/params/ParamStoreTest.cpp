#include "ParamTestSupport.h"
#include <thread>

using qvtest::ParamProcessor;

namespace
{
    struct Store : ::testing::Test
    {
        ParamProcessor processor;
        const ParamDefTable& table = processor.getParamDefTable();

        juce::String presetName() const { return processor.presetName.toString(); }
    };
}

TEST_F (Store, CreatesTheHostParametersInTableOrder)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), ParamIndex::count);
    ASSERT_EQ (processor.getParameterIds().size(), ParamIndex::count);

    for (int i = 0; i < parameters.size(); ++i)
    {
        SCOPED_TRACE (table.getId (i));
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterIndex(), i);
        EXPECT_EQ (p->paramID, table.getId (i));
        EXPECT_EQ (processor.getParameterIds()[i], table.getId (i));
        EXPECT_EQ (p->getName (100), table.getName (i));
        EXPECT_EQ (p->getLabel(), table.getName (i));
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isDiscrete());
        EXPECT_FALSE (p->isBoolean());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (p->getNormalisableRange().start, table.getRange (i).start);
        EXPECT_EQ (p->getNormalisableRange().end, table.getRange (i).end);
        EXPECT_EQ (p->getNormalisableRange().interval, table.getRange (i).interval);
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), table.getDefault (i));
        EXPECT_FLOAT_EQ (processor.getParameterByIndex (i), table.getDefault (i));
    }
}

TEST_F (Store, BlocksStartFromTheDefaults)
{
    // The delay block's own initial values differ from these defaults: only the creation's
    // listener calls can have put them there.
    auto& delay = processor.getDelayParams();
    EXPECT_EQ (delay.timeRange.load(), 1);
    EXPECT_EQ (delay.lowPass.load(), 1.0f);
    EXPECT_EQ (delay.feedback.load(), 0.5f);
    EXPECT_EQ (delay.mode.load(), 0);
    EXPECT_FALSE (processor.isBypassed());
}

TEST_F (Store, StateTreeHasTheUserInterfaceChildrenFirst)
{
    const auto& root = processor.getValueTreeState().state;
    EXPECT_EQ (root.getType().toString(), "QVTESSEL");
    ASSERT_GE (root.getNumChildren(), 2 + ParamIndex::count);

    const auto ui = root.getChild (0);
    EXPECT_EQ (ui.getType().toString(), "uistate");
    EXPECT_EQ (ui, processor.getUiState());
    ASSERT_EQ (ui.getNumProperties(), 4);
    const char* names[] = { "procorder", "masterlock", "rndopt_fxtyp", "rndopt_mod" };
    const juce::var values[] = { "TB:1 2 3 4 5 6", 0, 0, 0 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (ui.getPropertyName (i).toString(), names[i]);
        EXPECT_EQ (ui.getProperty (names[i]), values[i]);
    }

    const auto shape = root.getChild (1);
    EXPECT_EQ (shape.getType().toString(), "wsshape");
    ASSERT_EQ (shape.getNumChildren(), 2);
    const double expected[2][2] = { { 0.0, 1.0 }, { 1.0, 0.0 } };
    for (int i = 0; i < 2; ++i)
    {
        const auto point = shape.getChild (i);
        EXPECT_EQ (point.getType().toString(), "point1");
        EXPECT_TRUE (point.getProperty ("xfactor").isDouble());
        EXPECT_EQ ((double) point.getProperty ("xfactor"), expected[i][0]);
        EXPECT_EQ ((double) point.getProperty ("yfactor"), expected[i][1]);
        EXPECT_TRUE (point.getProperty ("breakflag").isBool());
        EXPECT_TRUE ((bool) point.getProperty ("breakflag"));
    }

    // Creating the trees is not an undoable step.
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (Store, SetByIndexClampsAndSnaps)
{
    struct Case { float value; int index; float stored; };
    const Case cases[] = {
        { 2.0f, 19, 2.0f },    // time range, top of 0..2
        { 1.4f, 19, 1.0f },
        { 0.4f, 3, 0.0f },     // switch
        { 0.6f, 3, 1.0f },
        { 3.7f, 4, 4.0f },     // source slot
        { 12.0f, 5, 8.0f },
        { 0.25f, 6, 0.25f },   // depth slot, continuous
        { -5.0f, 7, -1.0f },
        { 9.0f, 0, 5.0f },     // delay mode
        { 1.5f, 2, 1.0f },
        { -0.2f, 22, 0.0f },
        { 0.3f, 22, 0.3f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " <- " + juce::String (c.value));
        processor.setParameterByIndex (c.value, c.index);
        EXPECT_FLOAT_EQ (processor.getParameterByIndex (c.index), c.stored);
        EXPECT_FLOAT_EQ (processor.getParameters()[c.index]->getValue(),
                         table.getRange (c.index).convertTo0to1 (c.stored));
    }

    // The blocks see the stored, snapped values from the next block on.
    qvtest::takeChanges (processor);
    EXPECT_EQ (processor.getDelayParams().timeRange.load(), 1);
    EXPECT_EQ (processor.getDelayParams().mode.load(), 5);
    EXPECT_FLOAT_EQ (processor.getDelayParams().feedback.load(), 0.3f);
}

// A change reaches its holder at the start of the next block, on the audio thread: not before.
TEST_F (Store, ChangesReachTheirHolder)
{
    qvtest::takeChanges (processor);
    processor.setParameterByIndex (0.8f, table.indexOf ("simpl_fb"));
    EXPECT_FLOAT_EQ (processor.getDelayParams().feedback.load(), 0.5f);
    qvtest::takeChanges (processor);
    EXPECT_FLOAT_EQ (processor.getDelayParams().feedback.load(), 0.8f);

    processor.setParameterByIndex (1.0f, table.indexOf ("master_byp"));
    EXPECT_TRUE (processor.isBypassed());
    processor.setParameterByIndex (0.0f, table.indexOf ("master_byp"));
    EXPECT_FALSE (processor.isBypassed());

    processor.setParameterByIndex (1.0f, table.indexOf ("master_lim"));
    EXPECT_FALSE (processor.getMainEngine().isLimiterOn());
    qvtest::takeChanges (processor);
    EXPECT_TRUE (processor.getMainEngine().isLimiterOn());

    // A host automating the parameter object lands in the same place.
    processor.getParameters()[table.indexOf ("simpl_timerng")]->setValueNotifyingHost (0.0f);
    qvtest::takeChanges (processor);
    EXPECT_EQ (processor.getDelayParams().timeRange.load(), 0);
}

TEST_F (Store, InitialiseResetsAllOrOnlyTheUnlockedPart)
{
    for (const bool locked : { false, true })
    {
        SCOPED_TRACE (locked ? "locked" : "unlocked");
        for (int i = 0; i < ParamIndex::count; ++i)
            processor.setParameterByIndex (qvtest::nonDefaultValue (table, i), i);

        processor.getUiState().setProperty ("masterlock", locked ? 1 : 0, nullptr);
        EXPECT_EQ (processor.isMasterLocked(), locked);
        processor.initialiseAllParameters();

        for (int i = 0; i < ParamIndex::count; ++i)
        {
            const bool kept = locked && i >= 84;
            EXPECT_FLOAT_EQ (processor.getParameterByIndex (i),
                             kept ? qvtest::nonDefaultValue (table, i) : table.getDefault (i)) << table.getId (i);
        }
    }
}

TEST_F (Store, UiStateOptionsAreReadAsOnlyTheValueOne)
{
    struct Case { const char* property; juce::var value; bool lock, mod, fxType; };
    const Case cases[] = {
        { "masterlock", 1, true, false, false },
        { "masterlock", 2, false, false, false },
        { "masterlock", "1", true, false, false }, // as read back from a state's XML text
        { "rndopt_mod", 1, false, true, false },
        { "rndopt_fxtyp", 1, false, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.property) + "=" + c.value.toString());
        auto ui = processor.getUiState();
        for (auto* name : { "masterlock", "rndopt_mod", "rndopt_fxtyp" })
            ui.setProperty (name, 0, nullptr);
        ui.setProperty (c.property, c.value, nullptr);
        EXPECT_EQ (processor.isMasterLocked(), c.lock);
        EXPECT_EQ (processor.isRandomiseOptionOn (true), c.mod);
        EXPECT_EQ (processor.isRandomiseOptionOn (false), c.fxType);
    }
}

TEST_F (Store, UndoAndRedoAParameterChange)
{
    const int fb = table.indexOf ("simpl_fb");
    processor.undo(); // nothing to undo yet: harmless
    processor.redo();

    processor.beginNewTransaction();
    processor.setParameterByIndex (0.9f, fb);
    qvtest::flushToTree (processor);
    processor.beginNewTransaction();
    processor.setParameterByIndex (0.2f, fb);
    qvtest::flushToTree (processor);

    processor.undo();
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (fb), 0.9f);
    qvtest::takeChanges (processor);
    EXPECT_FLOAT_EQ (processor.getDelayParams().feedback.load(), 0.9f);
    processor.undo();
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (fb), 0.5f);
    qvtest::takeChanges (processor);
    EXPECT_FLOAT_EQ (processor.getDelayParams().feedback.load(), 0.5f);

    processor.redo();
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (fb), 0.9f);
    processor.redo();
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (fb), 0.2f);
    qvtest::takeChanges (processor);
    EXPECT_FLOAT_EQ (processor.getDelayParams().feedback.load(), 0.2f);
}

TEST_F (Store, ChangesRestartTheHalfSecondPresetMark)
{
    // A change is only noted where it is made; the message thread's tick (called by hand here) starts
    // the mark's timer.
    constexpr int markTimer = 2;
    const auto markRunning = [this] { return processor.juce::MultiTimer::isTimerRunning (markTimer); };
    processor.markPresetAfterChanges();
    EXPECT_FALSE (markRunning()); // the creation's defaults mark nothing

    processor.setStateLoading (true);
    processor.setParameterByIndex (0.7f, 2);
    processor.markPresetAfterChanges();
    EXPECT_FALSE (markRunning());
    processor.setStateLoading (false);

    // Changed on another thread: no timer starts there, the tick starts it.
    std::thread ([this] { processor.setParameterByIndex (0.8f, 2); }).join();
    EXPECT_FALSE (markRunning());
    processor.markPresetAfterChanges();
    ASSERT_TRUE (markRunning());
    EXPECT_EQ (processor.juce::MultiTimer::getTimerInterval (markTimer), 500);

    // A tick with no change since the one before restarts nothing.
    processor.juce::MultiTimer::startTimer (markTimer, 60000);
    processor.markPresetAfterChanges();
    EXPECT_EQ (processor.juce::MultiTimer::getTimerInterval (markTimer), 60000);

    // Firing marks once and stops; a second series does not add another mark.
    processor.timerCallback (markTimer);
    EXPECT_FALSE (markRunning());
    EXPECT_EQ (presetName(), "Preset*");
    processor.setParameterByIndex (0.9f, 2);
    processor.markPresetAfterChanges();
    processor.timerCallback (markTimer);
    EXPECT_EQ (presetName(), "Preset*");
}

TEST_F (Store, ThreeChangesInARowMarkOnceAfterTheLast)
{
    // Each change restarts the 500 ms at the next tick, so only the last of a series marks. A timer left
    // running from the first change would keep the interval it is parked at here.
    constexpr int markTimer = 2;
    processor.setParameterByIndex (0.6f, 2);
    processor.markPresetAfterChanges();
    for (const float value : { 0.7f, 0.8f })
    {
        processor.juce::MultiTimer::startTimer (markTimer, 60000);
        processor.setParameterByIndex (value, 2);
        processor.markPresetAfterChanges();
        EXPECT_EQ (processor.juce::MultiTimer::getTimerInterval (markTimer), 500) << value;
    }
    EXPECT_NE (presetName(), "Preset*");

    // The real timer marks once and stops.
    EXPECT_TRUE (qvtest::pumpUntil ([this] { return presetName() == "Preset*"; }));
    EXPECT_FALSE (processor.juce::MultiTimer::isTimerRunning (markTimer));
}
