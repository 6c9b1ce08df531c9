#include "EditorTestSupport.h"
#include <thread>

using qvtest::EditorFixture;

namespace
{
    /** Each editor schedules a one-shot lock refresh 1800 ms after it opens; the framework deletes that
        call only when it fires. Before the test program ends, wait until the last ones have fired, so
        that no pending call outlives the message loop as a leak. */
    struct PendingLockRefreshes : ::testing::Environment
    {
        void TearDown() override { qvtest::pumpUntilTimersDue (QvtesselAudioProcessorEditor::lockRefreshDelayMs); }
    };
    [[maybe_unused]] auto* const pendingLockRefreshes = ::testing::AddGlobalTestEnvironment (new PendingLockRefreshes);
}

// The cases that depend on the display's size: the suite's name ends in Window, so the small-display run
// takes them.
struct EditorSizeWindow : EditorFixture {};

TEST_F (EditorSizeWindow, OpensAtTheStoredScaleNeverAtTheStoredSize)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (1900, 780);
    processor.setWindowSize (1100, 670);
    for (auto [scale, w, h] : { std::tuple { 1.3f, 1235, 506 }, std::tuple { 1.0f, 950, 390 },
                                std::tuple { 0.5f, 475, 195 }, std::tuple { 2.0f, 1900, 780 } })
    {
        open (scale);
        EXPECT_EQ (editor->getWidth(), w) << scale;
        EXPECT_EQ (editor->getHeight(), h) << scale;
        EXPECT_EQ (editor->getMainPanel()->getBounds(), juce::Rectangle<int> (1, 0, w - 2, h)) << scale;
        editor.reset();
    }
}

// A stored scale too large for the display opens at a size that fits; neither that size nor any resize
// the host makes afterwards is stored. A corner drag is.
TEST_F (EditorSizeWindow, OnlyASizeTheUserChoseIsStored)
{
    open (8.0f);
    const auto area = qvtest::displayUserArea();
    ASSERT_FALSE (area.isEmpty());
    EXPECT_LE (editor->getWidth(), area.getWidth());
    EXPECT_LE (editor->getHeight(), area.getHeight());
    EXPECT_GE (editor->getWidth(), 475);

    // The store timer finds the size the editor opened at, then the sizes a host gives it.
    editor->timerCallback (QvtesselAudioProcessorEditor::storeScaleTimer);
    for (auto [w, h] : { std::pair { 1233, 506 }, std::pair { 950, 390 }, std::pair { 700, 287 } })
    {
        editor->setSize (w, h);
        EXPECT_TRUE (editor->isTimerRunning (QvtesselAudioProcessorEditor::storeScaleTimer));
        editor->timerCallback (QvtesselAudioProcessorEditor::storeScaleTimer);
        EXPECT_EQ (processor.getWindowScale(), 8.0f) << w << " x " << h;
        EXPECT_EQ (qvtest::storedScaleInFile(), 8.0) << w << " x " << h;
    }

    // The corner: a drag that changes the size is stored 300 ms after the button is released.
    auto* corner = editor->getCornerResizer();
    ASSERT_NE (corner, nullptr);
    editor->setSize (950, 390);
    qvtest::dragGesture (*corner, { 5.0f, 5.0f }, { juce::Point<float> (-95.0f, -95.0f) });
    const int height = editor->getHeight();
    ASSERT_NE (height, 390);
    EXPECT_EQ (editor->getScaleToStore(), (float) height / 390.0f);
    EXPECT_EQ (editor->getTimerInterval (QvtesselAudioProcessorEditor::storeScaleTimer), 300);
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return processor.getWindowScale() == (float) height / 390.0f; }));
    EXPECT_FLOAT_EQ ((float) qvtest::storedScaleInFile(), (float) height / 390.0f);
    EXPECT_FALSE (editor->getScaleToStore().has_value());

    // A press on the corner that leaves the size as it is stores nothing.
    processor.setWindowScale (8.0f);
    qvtest::dragGesture (*corner, { 5.0f, 5.0f }, { juce::Point<float> (5.0f, 5.0f) });
    EXPECT_FALSE (editor->getScaleToStore().has_value());
}

// This instance opens at its scale, another stores 2, then this one's user drags the corner out and back
// to where it started: the drag stores that size all the same, and the next instance opens there.
TEST_F (EditorSizeWindow, ACornerDragBackToWhereItStartedIsStored)
{
    open (1.0f);
    auto* corner = editor->getCornerResizer();
    ASSERT_NE (corner, nullptr);
    const int height = editor->getHeight();
    {
        PluginSettingState another;
        another.loadSettings();
        another.setWindowScale (2.0f);
    }
    ASSERT_EQ (qvtest::storedScaleInFile(), 2.0);

    qvtest::dragGesture (*corner, { 5.0f, 5.0f }, { juce::Point<float> (-95.0f, -95.0f), juce::Point<float> (5.0f, 5.0f) });
    ASSERT_EQ (editor->getHeight(), height);
    EXPECT_EQ (editor->getScaleToStore(), (float) height / 390.0f);
    editor->timerCallback (QvtesselAudioProcessorEditor::storeScaleTimer);   // as it fires 300 ms later
    EXPECT_FLOAT_EQ ((float) qvtest::storedScaleInFile(), (float) height / 390.0f);
    QvtesselAudioProcessor next;
    EXPECT_FLOAT_EQ (next.getWindowScale(), (float) height / 390.0f);
}

TEST_F (EditorSizeWindow, CornerStoreOpensTheNextEditorThere)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (1233, 506);
    open (1.0f);
    auto* corner = editor->getCornerResizer();
    ASSERT_NE (corner, nullptr);
    qvtest::dragGesture (*corner, { 5.0f, 5.0f }, { juce::Point<float> (5.0f, 121.0f) });
    ASSERT_EQ (editor->getHeight(), 506);
    EXPECT_EQ (editor->getWidth(), 1233);
    ASSERT_TRUE (qvtest::pumpUntil ([this] { return processor.getWindowScale() == 506.0f / 390.0f; }));
    EXPECT_FLOAT_EQ ((float) qvtest::storedScaleInFile(), 506.0f / 390.0f);
    editor.reset();

    // 950 x (506 / 390) is just below 1233 in single precision.
    editor.reset (dynamic_cast<QvtesselAudioProcessorEditor*> (processor.createEditor()));
    EXPECT_EQ (editor->getWidth(), 1232);
    EXPECT_EQ (editor->getHeight(), 506);

    // A process started later reads the same file.
    QvtesselAudioProcessor another;
    EXPECT_FLOAT_EQ (another.getWindowScale(), 506.0f / 390.0f);
}

// The corner keeps 950:390 between 380 x 156 and the largest size that fits the display (7600 x 3120
// on one large enough); the limits a host's size check reads stay the full range.
TEST_F (EditorSizeWindow, CornerDragKeepsTheAspectRatioWithinTheDisplay)
{
    open (1.0f);
    auto* corner = editor->getCornerResizer();
    ASSERT_NE (corner, nullptr);
    EXPECT_TRUE (corner->isAlwaysOnTop());
    EXPECT_TRUE (editor->isResizable());

    const auto area = qvtest::displayUserArea();
    ASSERT_FALSE (area.isEmpty());
    const auto largest = EditorSizeRules::largestCornerSize (area);
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 380);
    EXPECT_EQ (constrainer->getMinimumHeight(), 156);
    EXPECT_EQ (constrainer->getMaximumWidth(), 7600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 3120);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), (double) 2.4358974f);

    // A size beyond the largest one ends at the largest.
    const auto orLargest = [largest] (juce::Point<int> size) { return size.y > largest.y ? largest : size; };
    struct Case { juce::Point<float> drag; juce::Point<int> size; };
    for (auto c : { Case { { 30.0f, 0.0f }, orLargest ({ 980, 402 }) },   // wider: the height follows
                    Case { { -5000.0f, -5000.0f }, { 380, 156 } },      // stops at the smallest size
                    Case { { 20000.0f, 20000.0f }, largest },
                    Case { { 20000.0f, 0.0f }, largest } })
    {
        editor->setSize (950, 390);
        qvtest::dragGesture (*corner, { 5.0f, 5.0f }, { juce::Point<float> (5.0f, 5.0f) + c.drag });
        EXPECT_EQ (editor->getWidth(), c.size.x) << c.drag.toString();
        EXPECT_EQ (editor->getHeight(), c.size.y) << c.drag.toString();
        EXPECT_LE (editor->getWidth(), juce::jmax (380, area.getWidth())) << c.drag.toString();
        EXPECT_LE (editor->getHeight(), juce::jmax (156, area.getHeight())) << c.drag.toString();
    }

    // The last drag ended at the largest size: its height / 390 is stored.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return processor.getWindowScale() == (float) largest.y / 390.0f; }));
}

TEST_F (EditorFixture, WithoutTheCornerNothingResizesOrIsStored)
{
    open (1.3f, false);
    EXPECT_EQ (editor->getCornerResizer(), nullptr);
    EXPECT_FALSE (editor->isResizable());
    const auto before = qvtest::storedScaleInFile();

    editor->setSize (700, 300); // the menu's resize items still may
    EXPECT_TRUE (editor->isTimerRunning (QvtesselAudioProcessorEditor::storeScaleTimer));
    editor->timerCallback (QvtesselAudioProcessorEditor::storeScaleTimer); // as it fires 300 ms later
    EXPECT_FLOAT_EQ (processor.getWindowScale(), 1.3f);
    EXPECT_DOUBLE_EQ (qvtest::storedScaleInFile(), before);
}

TEST_F (EditorFixture, EditorsShareLookAndPaletteAndTheLastRestoresTheDefault)
{
    auto& frameworkDefault = juce::LookAndFeel::getDefaultLookAndFeel();
    ASSERT_EQ (dynamic_cast<QvCLAF_Base*> (&frameworkDefault), nullptr);
    const int looksBefore = SharedObjectHolder<QvCLAF_Base>::getUseCount();
    const int palettesBefore = SharedObjectHolder<GuiPalette>::getUseCount();

    open();
    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());
    auto* shared = dynamic_cast<QvCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (&editor->getLookAndFeel(), shared);
    EXPECT_EQ (&second->getLookAndFeel(), shared);
    EXPECT_EQ (&SharedObjectHolder<QvCLAF_Base>::acquire(), shared);
    SharedObjectHolder<QvCLAF_Base>::release();

    // The twelve colours of the shared look.
    using C = juce::Colour;
    EXPECT_EQ (shared->findColour (juce::TextButton::buttonColourId), C (0x00000000));
    EXPECT_EQ (shared->findColour (juce::TextButton::buttonOnColourId), C (0x00000000));
    EXPECT_EQ (shared->findColour (juce::TextButton::textColourOnId), C (0xffffffff));
    EXPECT_EQ (shared->findColour (juce::TextButton::textColourOffId), C (0xffffffff));
    EXPECT_EQ (shared->findColour (juce::PopupMenu::backgroundColourId), C (0xff585552));
    EXPECT_EQ (shared->findColour (juce::PopupMenu::textColourId), C (0xffdbdbce));
    EXPECT_EQ (shared->findColour (juce::PopupMenu::highlightedTextColourId), C (0xff585552));
    EXPECT_EQ (shared->findColour (juce::PopupMenu::highlightedBackgroundColourId), C (0xffdbdbce));
    EXPECT_EQ (shared->findColour (juce::AlertWindow::textColourId), C (0xffffffff));
    EXPECT_EQ (shared->findColour (juce::AlertWindow::backgroundColourId), C (0xff248984));
    EXPECT_EQ (shared->findColour (juce::BubbleComponent::backgroundColourId), C (0xff248984));
    EXPECT_EQ (shared->findColour (juce::BubbleComponent::outlineColourId), C (0xffffffff));

    editor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ (&second->getLookAndFeel(), shared);
    EXPECT_GT (SharedObjectHolder<GuiPalette>::getUseCount(), palettesBefore);

    second.reset();
    EXPECT_EQ (dynamic_cast<QvCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (SharedObjectHolder<QvCLAF_Base>::getUseCount(), looksBefore);
    EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), palettesBefore);
}

TEST_F (EditorFixture, TimerZeroWaitsForThePendingStateBeforeClearingTheGuard)
{
    open();
    editor->setPresetLoadPending (true);
    auto state = processor.createStateXml();
    state.setAttribute ("presetName", "Next");
    std::thread host ([&] { processor.setPendingState (std::make_unique<juce::XmlElement> (state)); });
    host.join();   // from a host's thread: its rest waits for the message thread
    ASSERT_TRUE (processor.isStatePending());

    editor->timerCallback (QvtesselAudioProcessorEditor::presetLoadTimer);
    EXPECT_TRUE (editor->isPresetLoadPending());
    EXPECT_TRUE (editor->isTimerRunning (QvtesselAudioProcessorEditor::presetLoadTimer));
    EXPECT_EQ (editor->getTimerInterval (QvtesselAudioProcessorEditor::presetLoadTimer), 60);

    // The processor applies the state on its own timers; the guard clears at the first tick after.
    ASSERT_TRUE (qvtest::pumpUntil ([this] { return ! editor->isPresetLoadPending(); }));
    EXPECT_FALSE (processor.isStatePending());
    EXPECT_FALSE (editor->isTimerRunning (QvtesselAudioProcessorEditor::presetLoadTimer));
}

TEST_F (EditorFixture, TimerZeroAtOpeningFindsNothingPending)
{
    open();
    EXPECT_TRUE (editor->isTimerRunning (QvtesselAudioProcessorEditor::presetLoadTimer));
    EXPECT_EQ (editor->getTimerInterval (QvtesselAudioProcessorEditor::presetLoadTimer), 1000);
    editor->timerCallback (QvtesselAudioProcessorEditor::presetLoadTimer);
    EXPECT_FALSE (editor->isPresetLoadPending());
    EXPECT_FALSE (editor->isTimerRunning (QvtesselAudioProcessorEditor::presetLoadTimer));
}

TEST_F (EditorFixture, TimerOneFollowsOnlyWholeAndEffectRandomising)
{
    open();
    for (auto [group, starts] : { std::pair { "ALL", true }, std::pair { "FX1", true }, std::pair { "FX2", true },
                                  std::pair { "DL", false }, std::pair { "EQ", false }, std::pair { "all", false } })
    {
        editor->stopTimer (QvtesselAudioProcessorEditor::randomiseScratchTimer);
        processor.finishRandomise();
        editor->randomiseGroup (group, false);
        EXPECT_EQ (editor->isTimerRunning (QvtesselAudioProcessorEditor::randomiseScratchTimer), starts) << group;
        if (starts)
            EXPECT_EQ (editor->getTimerInterval (QvtesselAudioProcessorEditor::randomiseScratchTimer), 20) << group;
    }
    editor->timerCallback (QvtesselAudioProcessorEditor::randomiseScratchTimer);
    EXPECT_FALSE (editor->isTimerRunning (QvtesselAudioProcessorEditor::randomiseScratchTimer));
}

TEST_F (EditorFixture, LockRefreshFollowsTheStateWithoutWritingIt)
{
    open();
    auto& lock = mainPanel().getMasterSection().getLockButton();
    EXPECT_FALSE (lock.getToggleState());

    // The host restores a locked state after the editor opened; nothing may write "masterlock" back.
    auto& ui = processor.getUiState();
    ui.setProperty (StateIds::masterLock, 1, nullptr);
    int writes = 0;
    struct Counter : juce::ValueTree::Listener
    {
        int& n;
        explicit Counter (int& count) : n (count) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { n += id == StateIds::masterLock; }
    } counter (writes);
    ui.addListener (&counter);

    QvtesselAudioProcessorEditor::refreshLockButton (editor.get());
    EXPECT_TRUE (lock.getToggleState());
    EXPECT_EQ (writes, 0);
    ui.removeListener (&counter);
}

TEST_F (EditorFixture, LockRefreshDoesNothingOnceTheEditorIsGone)
{
    open();
    processor.getUiState().setProperty (StateIds::masterLock, 1, nullptr);
    juce::Component::SafePointer<QvtesselAudioProcessorEditor> gone (editor.get());
    editor.reset();
    ASSERT_EQ (gone, nullptr);
    // The refresh the closed editor had scheduled, fired by hand: it must not reach the deleted panel
    // (a missing check crashes here).
    QvtesselAudioProcessorEditor::refreshLockButton (gone);
    EXPECT_EQ (gone, nullptr);
}

TEST_F (EditorFixture, UndoRedoStepsTheUndoManager)
{
    open();
    auto& state = processor.getValueTreeState();
    auto& undo = processor.getUndoManager();
    undo.clearUndoHistory();
    undo.beginNewTransaction();
    qvtest::setParam (state, "amp_vol", 0.2f);
    qvtest::flushToTree (processor);
    undo.beginNewTransaction();
    ASSERT_TRUE (undo.canUndo());

    editor->undoRedo (false);
    EXPECT_NE (qvtest::paramValue (state, "amp_vol"), 0.2f);
    editor->undoRedo (true);
    EXPECT_FLOAT_EQ (qvtest::paramValue (state, "amp_vol"), 0.2f);
    editor->undoRedo (true); // nothing left to redo
    EXPECT_FLOAT_EQ (qvtest::paramValue (state, "amp_vol"), 0.2f);
}

TEST_F (EditorFixture, DestructionStopsTheTimersAndDropsThePanel)
{
    open();
    editor->showMessage ("About");
    editor->closeMessageWindow();
    EXPECT_FALSE (editor->getMessageWindow()->isVisible());
    editor->randomiseGroup ("ALL", true);
    editor.reset();
    qvtest::pumpUntilTimersDue (1000); // timers 0, 1 and 2 (1000 ms at most) must not fire into a deleted editor
    SUCCEED();
}
