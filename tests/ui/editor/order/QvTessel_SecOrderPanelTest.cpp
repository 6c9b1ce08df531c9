#include "OrderTestSupport.h"

using qvtest::OrderRig;
using qvtest::recordOf;
using qvtest::tilesOf;
using qvtest::transactionsIn;


// The user road: one undoable change that moves "procorder", record and tiles together; undo and redo
// move all three back and forth.
TEST (OrderSection, AppliedOrderIsOneUndoableChange)
{
    OrderRig rig;
    qvtest::OrderChangeCounter counter (rig.uiState);

    rig.section->applyOrderString ("TB:2 1 3 4 5 6");
    EXPECT_EQ (rig.storedOrder(), "TB:2 1 3 4 5 6");
    EXPECT_EQ (recordOf (rig.order), "1 0 2 3 4 5");
    EXPECT_EQ (rig.order.getToolbarText(), "TB:2 1 3 4 5 6");
    EXPECT_EQ (tilesOf (rig.toolBar()), "AMP DELAY WS EQ FX1 FX2");
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (transactionsIn (rig.undoManager), 1);

    ASSERT_TRUE (rig.undoManager.undo());
    EXPECT_EQ (rig.storedOrder(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (recordOf (rig.order), "0 1 2 3 4 5");
    EXPECT_EQ (rig.order.getToolbarText(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (tilesOf (rig.toolBar()), "DELAY AMP WS EQ FX1 FX2");
    EXPECT_FALSE (rig.undoManager.canUndo());

    ASSERT_TRUE (rig.undoManager.redo());
    EXPECT_EQ (rig.storedOrder(), "TB:2 1 3 4 5 6");
    EXPECT_EQ (recordOf (rig.order), "1 0 2 3 4 5");
    EXPECT_EQ (tilesOf (rig.toolBar()), "AMP DELAY WS EQ FX1 FX2");
}

TEST (OrderSection, TheStoredTextAgainChangesNothing)
{
    OrderRig rig;
    // Marks the record, so any write shows.
    rig.order.setOrder (std::array<int, 6> { 3, 3, 3, 3, 3, 3 }.data(), "marker");
    qvtest::OrderChangeCounter counter (rig.uiState);
    rig.toolBar().setOrderString ("TB:5 6");

    rig.section->applyOrderString ("TB:1 2 3 4 5 6");
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (transactionsIn (rig.undoManager), 0);
    EXPECT_EQ (rig.order.getToolbarText(), "marker");
    EXPECT_EQ (recordOf (rig.order), "3 3 3 3 3 3");
    EXPECT_EQ (tilesOf (rig.toolBar()), "FX1 FX2");
}

// Texts the toolbar could not have made: the record and the tiles never take more than six entries.
TEST (OrderSection, OddTextsGiveAtMostSixTilesAndAClampedRecord)
{
    const struct { const char* text; const char* stored; const char* record; const char* tiles; } cases[] = {
        { "TB:9 1 1 1 1 1 1 1 1", "TB:9 1 1 1 1 1 1 1 1", "5 0 0 0 0 0", "DELAY DELAY DELAY DELAY DELAY" },
        { "TB:1 2 3 4 5 6 6 6",   "TB:1 2 3 4 5 6 6 6",   "0 1 2 3 4 5", "DELAY AMP WS EQ FX1 FX2" },
        { "TB:0 -7 3",            "TB:0 -7 3",            "0 0 2 3 4 5", "WS" },
        // Without the prefix "procorder" takes the text, the tree road ignores it, and the record keeps
        // the order read here (missing entries at their default place).
        { "XX:3",                 "XX:3",                 "2 1 2 3 4 5", "DELAY AMP WS EQ FX1 FX2" },
    };

    for (auto& c : cases)
    {
        OrderRig rig;
        rig.section->applyOrderString (c.text);
        EXPECT_EQ (rig.storedOrder(), c.stored) << c.text;
        EXPECT_EQ (recordOf (rig.order), c.record) << c.text;
        EXPECT_EQ (tilesOf (rig.toolBar()), c.tiles) << c.text;
        EXPECT_LE (rig.toolBar().getToolbar().getNumItems(), 6) << c.text;
        EXPECT_EQ (transactionsIn (rig.undoManager), 1) << c.text;
    }

    // A stored order of more than six ids builds at most six tiles in a section made on it, too.
    OrderRig rig ("TB:1 2 3 4 5 6 1 2 3");
    EXPECT_EQ (tilesOf (rig.toolBar()), "DELAY AMP WS EQ FX1 FX2");
}

// The tree road: state loads, undo and redo write "procorder"; record and tiles follow, unless the
// text lacks the prefix.
TEST (OrderSection, StoredOrderMovesRecordAndTiles)
{
    OrderRig rig;
    rig.setStoredOrder ("TB:6 5 4 3 2 1");
    EXPECT_EQ (recordOf (rig.order), "5 4 3 2 1 0");
    EXPECT_EQ (rig.order.getToolbarText(), "TB:6 5 4 3 2 1");
    EXPECT_EQ (tilesOf (rig.toolBar()), "FX2 FX1 EQ WS AMP DELAY");

    for (auto* ignored : { "1 2 3 4 5 6", "tb:1 2 3 4 5 6", "", " TB:1 2 3 4 5 6" })
    {
        rig.setStoredOrder (ignored);
        EXPECT_EQ (recordOf (rig.order), "5 4 3 2 1 0") << ignored;
        EXPECT_EQ (rig.order.getToolbarText(), "TB:6 5 4 3 2 1") << ignored;
        EXPECT_EQ (tilesOf (rig.toolBar()), "FX2 FX1 EQ WS AMP DELAY") << ignored;
    }

    // Other properties of the tree are none of the section's business.
    rig.uiState.setProperty (StateIds::masterLock, 1, nullptr);
    EXPECT_EQ (tilesOf (rig.toolBar()), "FX2 FX1 EQ WS AMP DELAY");
}

TEST (OrderSection, ResetRecordsAChangeOnlyWhenThereIsOne)
{
    // At the default: record and tiles are set again, nothing is recorded and no listener runs.
    {
        OrderRig rig;
        rig.order.setOrder (std::array<int, 6> { 3, 3, 3, 3, 3, 3 }.data(), "marker");
        rig.toolBar().setOrderString ("TB:5");
        qvtest::OrderChangeCounter counter (rig.uiState);

        rig.section->resetProcessOrder();
        EXPECT_EQ (recordOf (rig.order), "0 1 2 3 4 5");
        EXPECT_EQ (rig.order.getToolbarText(), "TB:1 2 3 4 5 6");
        EXPECT_EQ (tilesOf (rig.toolBar()), "DELAY AMP WS EQ FX1 FX2");
        EXPECT_EQ (counter.changes, 0);
        EXPECT_EQ (transactionsIn (rig.undoManager), 0);
    }

    // From another order: one undoable change; undo brings the previous order back everywhere.
    {
        OrderRig rig ("TB:3 1 2 4 5 6");
        rig.section->resetProcessOrder();
        EXPECT_EQ (rig.storedOrder(), "TB:1 2 3 4 5 6");
        EXPECT_EQ (tilesOf (rig.toolBar()), "DELAY AMP WS EQ FX1 FX2");
        EXPECT_EQ (transactionsIn (rig.undoManager), 1);

        ASSERT_TRUE (rig.undoManager.undo());
        EXPECT_EQ (rig.storedOrder(), "TB:3 1 2 4 5 6");
        EXPECT_EQ (recordOf (rig.order), "2 0 1 3 4 5");
        EXPECT_EQ (tilesOf (rig.toolBar()), "WS DELAY AMP EQ FX1 FX2");
    }
}

// The section starts from the record's text and stops listening when it goes.
TEST (OrderSection, ConstructionAndLifetime)
{
    ProcessOrderState order;
    order.setFromToolbarText ("TB: 4 3 2 1 5 6");   // the toolbar's own blank-after-colon form
    juce::ValueTree uiState (StateIds::uiState);
    juce::UndoManager undo;
    {
        QvTessel_SecOrderPanel section (&order, &uiState, &undo);
        EXPECT_EQ (tilesOf (section.getOrderToolBar()), "EQ WS AMP DELAY FX1 FX2");
        EXPECT_EQ (section.getOrderToolBar().getParentComponent(), &section);
        EXPECT_TRUE (section.isOpaque());
        EXPECT_EQ (uiState.getProperty (StateIds::procOrder).toString(), "");   // construction writes nothing
    }
    uiState.setProperty (StateIds::procOrder, "TB:6 5 4 3 2 1", &undo);   // no listener left behind
    EXPECT_EQ (order.getToolbarText(), "TB: 4 3 2 1 5 6");
}

TEST (OrderSection, LayoutKeepsAFrameAroundTheToolbar)
{
    const struct { int w, h; juce::Rectangle<int> toolbar; } cases[] = {
        { 399, 21, { 1, 1, 397, 19 } },     // the main panel's default size
        { 798, 42, { 2, 2, 794, 38 } },
        { 1000, 100, { 3, 7, 994, 86 } },
        { 159, 8, { 1, 1, 157, 6 } },       // at the smallest window
        { 1, 1, { 1, 1, 0, 0 } },           // sizes stop at 0
        { 0, 0, { 1, 1, 0, 0 } },
    };

    OrderRig rig;
    auto& section = *rig.section;
    for (auto& c : cases)
    {
        section.setSize (c.w, c.h);
        EXPECT_EQ (section.getToolbarArea(), c.toolbar) << c.w << "x" << c.h;
        EXPECT_EQ (section.getOrderToolBar().getBounds(), c.toolbar) << c.w << "x" << c.h;
        EXPECT_EQ (section.getLocalArea(), juce::Rectangle<int> (0, 0, c.w, c.h));
    }
}
