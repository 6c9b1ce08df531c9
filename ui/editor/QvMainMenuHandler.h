#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/** The main-menu ids. Ids 1 .. n below these are preset-list entries (index + 1). */
enum MainMenuItemId
{
    savePresetId = 100000001,
    saveAsPresetId = 100000002,
    initialiseId = 100000003,
    choosePresetFolderId = 100000006,
    openPresetFolderId = 100000007,
    visitWebSiteId = 100000008,
    manualPageId = 100000009,
    bugReportId = 100000010,
    aboutId = 100000013,
    resetWindowSizeId = 100000014,
    copyPresetId = 100000015,
    pastePresetId = 100000016,
    cornerResizerId = 100000018,
    firstScaleId = 100000019,
    lastScaleId = 100000034
};

/** The editor's main-menu side: builds the main menu and the preset-folder menu and keeps the flat list
    of preset archives behind the preset menu's ids. Message thread only. */
class QvMainMenuHandler
{
public:
    using PresetFileList = juce::Array<juce::String>;

    QvMainMenuHandler();
    virtual ~QvMainMenuHandler();

    juce::PopupMenu buildMainMenu (bool cornerResizerOn);
    /** Empties the preset list and rebuilds it with the menu. */
    juce::PopupMenu buildPresetMenu (const juce::String& folder, const juce::String& currentPath);
    /** The path behind a preset-list id when it names an existing file, else "". */
    juce::String getPresetFileForId (int id) const;
    /** The preset-list id of the next or previous preset, or 0. Rebuilds the list. */
    int stepPresetIndex (bool next, const juce::String& currentPath, const juce::String& folder);

    PresetFileList presetFileList;
    int lastPopupResult = 0;
    const juce::String presetWildcard { "*.zip" };

protected:
    void buildPresetFolderMenu (juce::PopupMenu& menu, const juce::String& folder, const juce::String& currentPath);

    juce::HyperlinkButton linkButtons[3];
};
