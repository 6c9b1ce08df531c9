/*
 * Checks the routines behind a meter's mouse handling and its combo popup, from pure functions up
 * to a window on the desktop. The popup is taken apart first: the menu built from a ComboBox, the
 * options worked out from its size and item count, then the callback that writes the choice back.
 * The last test runs the same chain through a shown menu that is answered with keys. The
 * right-button flag is static state, so the test that reads it stores a value of its own first.
 */
#include "ui/controls/meter/MeterUnitRoutines.h"
#include "MeterTestSupport.h"
#include <gtest/gtest.h>

TEST (MeterUnitRoutines, SnapToCentreOnlyStrictlyInside)
{
    // The snapping interval is open: 0.47 and 0.53 come back unchanged, while 0.4701 and 0.5299
    // become 0.5. The comparison is exact, so values outside must be returned untouched.
    const std::pair<double, double> cases[] = {
        { 0.47, 0.47 }, { 0.4701, 0.5 }, { 0.5, 0.5 }, { 0.5299, 0.5 }, { 0.53, 0.53 }, { 0.0, 0.0 }, { 1.0, 1.0 },
    };
    for (auto [in, out] : cases)
        EXPECT_EQ (MeterUnitRoutines::snapToCentre (in), out) << in;
}

TEST (MeterUnitRoutines, StoresTheRightButton)
{
    MeterUnitRoutines::idle();
    MeterUnitRoutines::storeRightButton (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (MeterUnitRoutines::wasRightButtonDown());
    // Stored after a right press, so the flag has to be overwritten by every call and not merely
    // set; a left press with shift clears it.
    MeterUnitRoutines::storeRightButton (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE (MeterUnitRoutines::wasRightButtonDown());
}

namespace
{
    struct ComboPopup : ::testing::Test
    {
        juce::ComboBox box;

        // Ids run 10, 20, up to n * 10: never 0, which JUCE keeps for "nothing selected", and
        // never equal to the item's position.
        void fill (int n)
        {
            for (int i = 1; i <= n; ++i)
                box.addItem ("Item " + juce::String (i), i * 10);
        }

        // Returns copies because callers pass a temporary menu that is gone once the call's
        // expression ends. The iterator also descends into submenus, so an item nested in one
        // would be counted.
        static std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
        {
            std::vector<juce::PopupMenu::Item> items;
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                items.push_back (it.getItem());
            return items;
        }
    };
}

TEST_F (ComboPopup, TicksTheCurrentItemOnly)
{
    fill (3);
    box.setItemEnabled (30, false);
    box.setSelectedId (20, juce::dontSendNotification);

    const auto items = itemsOf (MeterUnitRoutines::buildComboMenu (box));
    ASSERT_EQ (items.size(), 3u);
    for (const auto& item : items)
        EXPECT_EQ (item.isTicked, item.itemID == 20) << item.itemID;
    EXPECT_FALSE (items[2].isEnabled);

    // The combo's own menu keeps no tick.
    for (const auto& item : itemsOf (*box.getRootMenu()))
        EXPECT_FALSE (item.isTicked);
}

TEST_F (ComboPopup, EmptyComboShowsOneDisabledPlaceholder)
{
    const auto items = itemsOf (MeterUnitRoutines::buildComboMenu (box));
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].text, "----");
    EXPECT_FALSE (items[0].isEnabled);
}

TEST_F (ComboPopup, OptionsFollowTheCombosSizeAndItemCount)
{
    struct Case { int items, width, height, columns, itemHeight, minWidth; };
    // The column count changes between seven and eight items. In the third row 1.35 x 10 = 13.5
    // and 1.1 x 30 = 33, both below their floors.
    const Case cases[] = {
        { 7, 100, 20, 1, 27, 110 },    // 1.35 x 20 = 27; 1.1 x 100 = 110
        { 8, 100, 20, 2, 27, 110 },
        { 12, 30, 10, 2, 20, 50 },     // floors: 20 and 50
        { 0, 200, 40, 1, 54, 220 },
    };
    for (const auto& c : cases)
    {
        // Cleared first, since each fill starts again at id 10 and a combo's ids must be unique.
        box.clear (juce::dontSendNotification);
        fill (c.items);
        box.setSize (c.width, c.height);
        const auto options = MeterUnitRoutines::comboMenuOptions (box);
        EXPECT_EQ (options.getMinimumNumColumns(), c.columns) << c.items;
        EXPECT_EQ (options.getMaximumNumColumns(), c.columns) << c.items;
        EXPECT_EQ (options.getStandardItemHeight(), c.itemHeight) << c.items;
        EXPECT_EQ (options.getMinimumWidth(), c.minWidth) << c.items;
        EXPECT_EQ (options.getTargetComponent(), &box);
    }
}

TEST_F (ComboPopup, ChoiceSelectsOnlyWhileTheComboExists)
{
    fill (3);
    MeterUnitRoutines::comboMenuChosen (&box, 30);
    EXPECT_EQ (box.getSelectedId(), 30);
    MeterUnitRoutines::comboMenuChosen (&box, 0);      // dismissed: nothing changes
    EXPECT_EQ (box.getSelectedId(), 30);

    auto other = std::make_unique<juce::ComboBox>();
    juce::Component::SafePointer<juce::ComboBox> gone (other.get());
    other.reset();
    MeterUnitRoutines::comboMenuChosen (gone, 10);     // no crash on a deleted combo
}

// The cases that open a real window: the suite's name ends in Window, so the small-display run takes them.
struct ComboPopupWindow : ComboPopup {};

// The real popup under the display: a key answers it, and the choice arrives through the callback.
TEST_F (ComboPopupWindow, ShownMenuAnswersThroughTheCallback)
{
    qvtest::ignoreXErrors();
    juce::Component window;
    window.setSize (300, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (box);
    box.setBounds (10, 10, 120, 24);
    fill (3);
    box.setSelectedId (10, juce::dontSendNotification);

    const int before = juce::Desktop::getInstance().getNumComponents();
    MeterUnitRoutines::showComboPopup (box);
    // The menu may open later than the call, so the loop runs until the desktop holds one more
    // component than before.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > before; }));

    auto* menuWindow = juce::Desktop::getInstance().getComponent (juce::Desktop::getInstance().getNumComponents() - 1);
    ASSERT_NE (menuWindow, nullptr);
    EXPECT_GE (menuWindow->getWidth(), 132);    // at least 1.1 x 120

    // The ticked item comes first; two steps down reach the third item.
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    // Waits for any change away from 10, so the next check can tell a wrong item from no answer at
    // all.
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return box.getSelectedId() != 10; }));
    EXPECT_EQ (box.getSelectedId(), 30);
    // Closes a menu the keys failed to answer, before the window and combo go away.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (qvtest::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}
