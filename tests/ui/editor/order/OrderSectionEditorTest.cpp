// The effect order with a whole editor open: the processor's record, "uistate" tree and undo manager,
// reached through the editor's own commands.
#include "OrderTestSupport.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/QvMainMenuHandler.h"

using qvtest::recordOf;
using qvtest::tilesOf;
using qvtest::transactionsIn;

namespace
{
    struct OrderEditor : qvtest::EditorFixture
    {
        void SetUp() override
        {
            open();
            processor.getUndoManager().clearUndoHistory();
        }

        QvTessel_SecOrderPanel& section() { return mainPanel().getOrderSection(); }
        FxOrderToolBar& tiles()           { return section().getOrderToolBar(); }
        juce::String stored()             { return processor.getUiState().getProperty (StateIds::procOrder).toString(); }
        ProcessOrderState& record()       { return processor.getProcessOrder(); }

        enum class Road { editorCall, stripButton };

        /** Undo or redo one step: through the editor's command, or with a click on the menu strip's button
            (the click arrives as a message). */
        void step (bool redo, Road road)
        {
            if (road == Road::editorCall)
            {
                editor->undoRedo (redo);
                return;
            }
            auto& undo = processor.getUndoManager();
            const auto before = undo.getUndoDescriptions().size();
            mainPanel().getMenuPanel().getButton (redo ? QvTessel_MenuPanel::redoSlot : QvTessel_MenuPanel::undoSlot)->triggerClick();
            ASSERT_TRUE (qvtest::pumpUntil ([&] { return undo.getUndoDescriptions().size() != before; }));
        }
    };
}

// The cases that depend on the display's size: the suite's name ends in Window, so the small-display run
// takes them.
struct OrderEditorWindow : OrderEditor {};

TEST_F (OrderEditorWindow, SectionIsBuiltLaidOutAndNeverShown)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (950, 390);   // the places below are the editor's at scale 1
    EXPECT_EQ (section().getParentComponent(), nullptr);
    EXPECT_FALSE (section().isShowing());
    EXPECT_EQ (section().getBounds(), juce::Rectangle<int> (549, 300, 399, 21));
    EXPECT_EQ (section().getToolbarArea(), juce::Rectangle<int> (1, 1, 397, 19));
    EXPECT_EQ (tilesOf (tiles()), "DELAY AMP WS EQ FX1 FX2");
}

TEST_F (OrderEditor, UndoAndRedoMoveTextRecordAndTiles)
{
    for (auto road : { Road::editorCall, Road::stripButton })
    {
        SCOPED_TRACE (road == Road::editorCall ? "editor's undoRedo" : "menu strip's buttons");
        processor.getUndoManager().clearUndoHistory();

        section().applyOrderString ("TB:2 1 3 4 5 6");
        EXPECT_EQ (stored(), "TB:2 1 3 4 5 6");
        EXPECT_EQ (recordOf (record()), "1 0 2 3 4 5");
        EXPECT_EQ (record().getToolbarText(), "TB:2 1 3 4 5 6");
        EXPECT_EQ (transactionsIn (processor.getUndoManager()), 1);

        step (false, road);
        EXPECT_EQ (stored(), "TB:1 2 3 4 5 6");
        EXPECT_EQ (recordOf (record()), "0 1 2 3 4 5");
        EXPECT_EQ (record().getToolbarText(), "TB:1 2 3 4 5 6");
        EXPECT_EQ (tilesOf (tiles()), "DELAY AMP WS EQ FX1 FX2");

        step (true, road);
        EXPECT_EQ (stored(), "TB:2 1 3 4 5 6");
        EXPECT_EQ (recordOf (record()), "1 0 2 3 4 5");
        EXPECT_EQ (tilesOf (tiles()), "AMP DELAY WS EQ FX1 FX2");

        // The same text again: nothing new to undo.
        section().applyOrderString ("TB:2 1 3 4 5 6");
        EXPECT_EQ (transactionsIn (processor.getUndoManager()), 1);

        step (false, road);
        EXPECT_EQ (stored(), "TB:1 2 3 4 5 6");
    }
}

// A preset applied while the editor is open reaches the tiles through the tree.
TEST_F (OrderEditor, LoadedPresetReordersTheTiles)
{
    for (auto [text, tilesAfter, recordAfter] : { std::tuple { "TB:6 5 4 3 2 1", "FX2 FX1 EQ WS AMP DELAY", "5 4 3 2 1 0" },
                                                  std::tuple { "TB:9 1 1 1 1 1 1 1 1", "DELAY DELAY DELAY DELAY DELAY", "5 0 0 0 0 0" } })
    {
        auto state = std::make_unique<juce::XmlElement> (processor.createStateXml());
        state->setAttribute (StateIds::procOrder, text);
        processor.setPendingState (std::move (state));

        ASSERT_TRUE (qvtest::pumpUntil ([&] { return stored() == text && ! processor.isStatePending(); })) << text;
        EXPECT_EQ (tilesOf (tiles()), tilesAfter);
        EXPECT_EQ (recordOf (record()), recordAfter);
    }
}

// "Initialize" from the main menu puts the order back to its default, and undo brings the previous one back.
TEST_F (OrderEditor, InitializeResetsTheOrderUndoably)
{
    section().applyOrderString ("TB:4 5 6 1 2 3");
    processor.getUndoManager().clearUndoHistory();

    editor->handleMainMenu (MainMenuItemId::initialiseId);
    EXPECT_EQ (stored(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (recordOf (record()), "0 1 2 3 4 5");
    EXPECT_EQ (tilesOf (tiles()), "DELAY AMP WS EQ FX1 FX2");

    editor->undoRedo (false);
    EXPECT_EQ (stored(), "TB:4 5 6 1 2 3");
    EXPECT_EQ (recordOf (record()), "3 4 5 0 1 2");
    EXPECT_EQ (tilesOf (tiles()), "EQ FX1 FX2 DELAY AMP WS");

    // At the default already, a reset leaves nothing to undo.
    mainPanel().resetProcessOrder();
    processor.getUndoManager().clearUndoHistory();
    mainPanel().resetProcessOrder();
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}
