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
    /** Receives the chosen id, 0 when the popup was dismissed. */
    using ResultCallback = std::function<void (int id)>;

    enum LinkIndex { webSiteLink = 0, manualLink = 1, bugReportLink = 2 };

    /** Upper bound on the file entries the preset menu looks at, so on the archives it lists; it also
        keeps preset-list ids far below the command ids. */
    static constexpr int maxPresetFiles = 20000;

    QvMainMenuHandler();
    virtual ~QvMainMenuHandler();

    juce::PopupMenu buildMainMenu (bool cornerResizerOn);
    /** Empties the preset list and rebuilds it with the menu. */
    juce::PopupMenu buildPresetMenu (const juce::String& folder, const juce::String& currentPath);
    /** The path behind a preset-list id when it names an existing file, else "". */
    juce::String getPresetFileForId (int id) const;
    /** The preset-list id of the next or previous preset, or 0. Rebuilds the list. */
    int stepPresetIndex (bool next, const juce::String& currentPath, const juce::String& folder);

    /** The popup options shared by both menus: at the button, drawn inside parent, sized from its width. */
    static juce::PopupMenu::Options popupOptions (juce::Component& parent, juce::Component* button, int maxColumns);

    /** Shows the main menu at the button, inside parent (the component that owns this handler), and hands
        the chosen id to onResult. Nothing is called once parent is gone. */
    void runMainMenu (juce::Component& parent, juce::Component* button, bool cornerResizerOn, ResultCallback onResult);
    /** Shows the preset-folder menu the same way; the result is kept in lastPopupResult before it is
        handed on. When it lists no preset, its first line, disabled, says so and names the folder. */
    void runPresetMenu (juce::Component& parent, juce::Component* button, const juce::String& folder,
                        const juce::String& currentPath, ResultCallback onResult);

    /** The disabled line of a preset menu that lists no preset: the folder holds none yet, or is not
        there. */
    static juce::String noPresetsText (const juce::String& folder);
    /** The id of that line: negative, so it could dispatch nothing even if it were picked. */
    static constexpr int noPresetsItemId = -1;

    /** Opens link button index's address with the desktop's browser; false when nothing could start. */
    bool openLink (int index) const;
    const juce::HyperlinkButton& getLinkButton (int index) const { return linkButtons[index]; }

    PresetFileList presetFileList;
    int lastPopupResult = 0;
    const juce::String presetWildcard { "*.zip" };

protected:
    void buildPresetFolderMenu (juce::PopupMenu& menu, const juce::String& folder, const juce::String& currentPath);

    juce::HyperlinkButton linkButtons[3];

private:
    /** Shows menu asynchronously; onResult runs only while parent lives. An empty menu answers 0 at once. */
    static void showPopup (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                           juce::Component& parent, ResultCallback onResult);
    void addPresetItems (juce::PopupMenu& menu, const juce::Array<juce::File>& files, const juce::String& currentPath);

    JUCE_DECLARE_NON_COPYABLE (QvMainMenuHandler)
};
