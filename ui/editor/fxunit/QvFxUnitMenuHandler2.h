#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

class QvFx_MainPanel2;

/** The FX-unit preset side of an FX-unit panel: the preset folder, the list of preset files shown in the
    panel's preset menu, the current preset path and name, and the menu's commands (save, save as, load a
    listed preset, open and choose the preset folder). A base of QvFx_MainPanel2, which sets `owner`.
    Message thread only. */
class QvFxUnitMenuHandler2
{
public:
    /** Item IDs of the FX-unit preset menu; listed presets follow from firstPreset on. */
    enum PresetMenuItemId
    {
        save = 1000,
        saveAs = 1001,
        openPresetFolder = 1002,
        setPresetFolder = 1003,
        firstPreset = 1004
    };

    /** Shows a chooser titled title, starting at start, for files matching pattern, and calls onChosen
        with the pick, or with File() when the user cancels. It may return before the user answers. */
    using Chooser = std::function<void (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                        std::function<void (const juce::File&)> onChosen)>;

    QvFxUnitMenuHandler2();
    virtual ~QvFxUnitMenuHandler2();

    /** The folder presets live in unless the owner sets presetFolder: the settings' default FX-unit folder. */
    static juce::File defaultPresetFolder();

    /** Fills the preset part of the menu from folder and rebuilds presetFiles: every folder below it (hidden
        ones skipped, links followed without cycles) as a sub-menu of its presets, hidden ones included, then
        the folder's own presets, hidden ones skipped. A folder without presets shows disabled. */
    void addPresetItems (juce::PopupMenu& menu, juce::String folder);
    /** Carries out a menu result; associated is the component alert windows belong to. */
    void handlePresetMenuResult (int result, juce::Component* associated);
    /** Save (result 1000, after an asynchronous question) or Save as (anything else, through saveChooser).
        A disabled owner writes nothing; paths and name change only after a successful write. */
    void saveFxUnitPreset (int result, juce::Component* associated);
    /** Loads the listed preset at index and applies it through owner; a file that cannot be read or parsed
        changes nothing. */
    void loadFxUnitPreset (int index);
    /** The listed file at index when it exists, else an empty juce::File. Changes nothing. */
    juce::File fileForPresetIndex (int index);
    /** A tree of type "qvfxunit" holding the owner's current state. */
    juce::ValueTree createFxUnitPresetTree();

    juce::Array<juce::String> presetFiles;   // full paths in menu order (ID firstPreset + index)
    juce::Value presetName;
    juce::String fileExtension;              // including its dot
    juce::String presetFolder;
    juce::String currentPresetPath;
    juce::String lastFolder;
    QvFx_MainPanel2* owner = nullptr;

    /** Save as: a save chooser without its own overwrite warning (the handler asks about the final name). */
    Chooser saveChooser;
    /** Set Preset Folder: a folder chooser. */
    Chooser folderChooser;

private:
    void writePreset (const juce::File& file, bool withPresetName);
    void saveAsChosen (const juce::File& chosen, juce::Component::SafePointer<juce::Component> associated);
    static void showFolderNotFound (juce::Component* associated);

    std::unique_ptr<juce::FileChooser> activeChooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QvFxUnitMenuHandler2)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvFxUnitMenuHandler2)
};
