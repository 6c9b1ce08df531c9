#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small helpers kept beside the meter unit. Nothing in the editor calls them yet. Message thread. */
namespace MeterUnitRoutines
{
    /** 0.5 for any value strictly between 0.47 and 0.53, the value itself otherwise. */
    double snapToCentre (double value) noexcept;

    /** Does nothing. */
    void idle() noexcept;

    /** Remembers whether the right mouse button is down in the given modifier set. */
    void storeRightButton (const juce::ModifierKeys& mods) noexcept;
    bool wasRightButtonDown() noexcept;

    /** The menu the popup shows for a combo: its items with the current one ticked, or one disabled
        "----" entry when it has nothing to show. */
    juce::PopupMenu buildComboMenu (const juce::ComboBox& box);

    /** Placement of that menu: under the combo, item height max(20, 1.35 x its height), at least
        max(50, 1.1 x its width) wide, two columns once the combo holds eight items. */
    juce::PopupMenu::Options comboMenuOptions (juce::ComboBox& box);

    /** The popup's answer: selects the chosen item if the combo still exists and something was chosen. */
    void comboMenuChosen (juce::Component::SafePointer<juce::ComboBox> box, int chosenId);

    /** Opens the combo's popup asynchronously; the choice arrives through comboMenuChosen. */
    void showComboPopup (juce::ComboBox& box);
}
