/*
 * Holds small helpers for controls: a centre snap, a remembered right-button state and a combo box
 * popup. showComboPopup() builds menu and options, then returns while the menu is open; the choice
 * arrives later in comboMenuChosen().
 */
#include "MeterUnitRoutines.h"

namespace MeterUnitRoutines
{
    namespace
    {
        bool rightButtonDown = false;   // message thread only
    }

    double snapToCentre (double value) noexcept
    {
        // The bounds are exclusive: 0.48 becomes 0.5, while 0.47 stays.
        return (value > 0.47 && value < 0.53) ? 0.5 : value;
    }

    void idle() noexcept {}

    void storeRightButton (const juce::ModifierKeys& mods) noexcept
    {
        // One flag serves all callers, so a later store replaces the earlier one.
        rightButtonDown = mods.isRightButtonDown();
    }

    bool wasRightButtonDown() noexcept
    {
        return rightButtonDown;
    }

    juce::PopupMenu buildComboMenu (const juce::ComboBox& box)
    {
        if (box.getNumItems() == 0)
        {
            juce::PopupMenu empty;
            // Disabled, so the placeholder's ID of 1 cannot be chosen.
            empty.addItem (1, "----", false, false);
            return empty;
        }

        // A copy: the combo's own menu keeps its ticks as they are.
        juce::PopupMenu menu (*box.getRootMenu());
        const int current = box.getSelectedId();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            auto& item = it.getItem();
            // ID 0 is excluded because separators carry it and an empty selection also reports 0.
            item.isTicked = item.itemID != 0 && item.itemID == current;
        }

        return menu;
    }

    juce::PopupMenu::Options comboMenuOptions (juce::ComboBox& box)
    {
        // Equal minimum and maximum force the column count: 7 items give one, 8 give two.
        const int columns = box.getNumItems() >= 8 ? 2 : 1;
        return juce::PopupMenu::Options()
            .withTargetComponent (&box)
            .withItemThatMustBeVisible (box.getSelectedId())
            .withMinimumWidth (juce::jmax (50, (int) (1.1f * (float) box.getWidth())))
            .withMinimumNumColumns (columns)
            .withMaximumNumColumns (columns)
            .withStandardItemHeight (juce::jmax (20, (int) (1.35f * (float) box.getHeight())));
    }

    void comboMenuChosen (juce::Component::SafePointer<juce::ComboBox> box, int chosenId)
    {
        // The pointer is null if the box was deleted while the menu was open, and 0 means it was
        // dismissed.
        if (box != nullptr && chosenId != 0)
            box->setSelectedId (chosenId);
    }

    void showComboPopup (juce::ComboBox& box)
    {
        juce::Component::SafePointer<juce::ComboBox> safeBox (&box);
        buildComboMenu (box).showMenuAsync (comboMenuOptions (box),
                                            [safeBox] (int chosenId) { comboMenuChosen (safeBox, chosenId); });
    }
}
