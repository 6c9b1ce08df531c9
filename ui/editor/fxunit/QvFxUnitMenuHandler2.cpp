/*
 * Fills the preset menu, turns a chosen menu ID back into a file or a command, and saves or loads
 * the owner's state. The menu has to be built before its result is handled, because a preset's ID
 * is an index into the list made while building. Paths are kept as strings and become files only
 * through one check for absolute paths, with an empty File meaning "none". Choosers and alerts
 * answer later, so their callbacks hold weak references and do nothing once the handler is gone.
 * Saving and loading both go through the owner panel.
 */
#include "QvFxUnitMenuHandler2.h"
#include "FxUnitPresetFile.h"
#include "QvFx_MainPanel2.h"
#include "ui/editor/files/ExternalOpener.h"
#include "ui/editor/files/PresetFolderScan.h"

namespace
{
    const juce::String overwriteQuestion ("Overwrite existing file?");

    // A folder or file path from a member that outside code may set: only absolute paths name a file.
    juce::File fileFromPath (const juce::String& path)
    {
        // juce::File expects an absolute path, so a relative or empty one becomes File(), which
        // the callers test for.
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    // The extension of a path: from its last '.' on when that dot lies in the last path component.
    juce::String extensionOf (const juce::String& path)
    {
        const int dot = path.lastIndexOfChar ('.');
        // In "/a.b/lead" the last dot is at 2 and the last separator at 4, so the result is empty.
        // With neither present both searches give -1 and the result is empty too.
        return dot > path.lastIndexOfChar (juce::File::getSeparatorChar()) ? path.substring (dot) : juce::String();
    }

    void sortInFileOrder (juce::Array<juce::File>& files)
    {
        files.sort();
    }
}

QvFxUnitMenuHandler2::QvFxUnitMenuHandler2()
    : fileExtension (".qvfxunit"),
      presetFolder (defaultPresetFolder().getFullPathName())
{
    saveChooser = [this] (const juce::String& title, const juce::File& start, const juce::String& pattern,
                          std::function<void (const juce::File&)> onChosen)
    {
        // The member keeps the chooser alive while its dialog is open; a local would be destroyed
        // as soon as launchAsync returns. Both choosers share this member, so launching one
        // replaces the other.
        activeChooser = std::make_unique<juce::FileChooser> (title, start, pattern);
        activeChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                    [done = std::move (onChosen)] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
    };

    folderChooser = [this] (const juce::String& title, const juce::File& start, const juce::String& pattern,
                            std::function<void (const juce::File&)> onChosen)
    {
        activeChooser = std::make_unique<juce::FileChooser> (title, start, pattern);
        activeChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                    [done = std::move (onChosen)] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
    };
}

QvFxUnitMenuHandler2::~QvFxUnitMenuHandler2() = default;

juce::File QvFxUnitMenuHandler2::defaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("QV-Sonics/QV-Tessel_FxUnit");
}

//==============================================================================
void QvFxUnitMenuHandler2::addPresetItems (juce::PopupMenu& menu, juce::String folder)
{
    // Cleared before the folder is checked, so that an unusable folder leaves no old entries for a
    // menu ID to reach.
    presetFiles.clear();
    const auto root = fileFromPath (folder);
    if (root == juce::File())
        return;

    const auto pattern = "*" + fileExtension;
    const auto isPreset = [pattern] (const juce::File& file)
    {
        // The second argument means "ignore case", so a file ending in ".QVFXUNIT" is listed where
        // the file system ignores case.
        return file.getFileName().matchesWildcard (pattern, ! juce::File::areFileNamesCaseSensitive());
    };

    // The ID and the list grow together across all calls of addItems. With two presets in a
    // sub-folder and one in the root, the IDs are 1004, 1005 and 1006 and the list indices 0, 1
    // and 2. Adding an item without a list entry, or the reverse, would make later IDs load the
    // wrong file.
    int nextId = firstPreset;
    auto addItems = [&] (juce::PopupMenu& target, const juce::File& source, bool includeHidden)
    {
        auto files = PresetFolderScan::findFiles (source, isPreset, includeHidden);
        sortInFileOrder (files);
        for (const auto& file : files)
        {
            target.addItem (nextId++, file.getFileNameWithoutExtension());
            presetFiles.add (file.getFullPathName());
        }
    };

    // Every folder below the root becomes a sub-menu at the top level, named by its own name; one
    // without presets shows disabled and takes no ID.
    auto subFolders = PresetFolderScan::findSubFolders (root);
    sortInFileOrder (subFolders);
    for (const auto& subFolder : subFolders)
    {
        juce::PopupMenu subMenu;
        addItems (subMenu, subFolder, true);
        menu.addSubMenu (subFolder.getFileName(), subMenu);
    }

    addItems (menu, root, false);
}

// A dismissed menu gives 0, which matches no branch and so does nothing.
void QvFxUnitMenuHandler2::handlePresetMenuResult (int result, juce::Component* associated)
{
    if (result == save || result == saveAs)
    {
        saveFxUnitPreset (result, associated);
        return;
    }

    if (result == openPresetFolder)
    {
        const auto folder = fileFromPath (presetFolder);
        // An empty File is no directory either, so an unset or relative folder path ends in the
        // same alert as a deleted folder.
        if (folder.isDirectory())
            ExternalOpener::open (folder.getFullPathName());
        else
            showFolderNotFound (associated);
        return;
    }

    if (result == setPresetFolder)
    {
        if (folderChooser == nullptr)
            return;
        juce::WeakReference<QvFxUnitMenuHandler2> weakThis (this);
        folderChooser ("Select Preset Folder", fileFromPath (presetFolder).getParentDirectory(), {},
                       [weakThis] (const juce::File& chosen)
                       {
                           // Cancelling delivers File(), which leaves the present folder in place.
                           if (weakThis != nullptr && chosen != juce::File() && chosen.isDirectory())
                               weakThis->presetFolder = chosen.getFullPathName();
                       });
        return;
    }

    // With three presets listed, 1004 to 1006 map to 0 to 2, and 1007 is ignored.
    if (result >= firstPreset && result - firstPreset < presetFiles.size())
        loadFxUnitPreset (result - firstPreset);
}

void QvFxUnitMenuHandler2::showFolderNotFound (juce::Component* associated)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, {}, "Preset folder not found", "OK", associated);
}

//==============================================================================
void QvFxUnitMenuHandler2::saveFxUnitPreset (int result, juce::Component* associated)
{
    juce::WeakReference<QvFxUnitMenuHandler2> weakThis (this);

    // Save without a current path drops through to the Save as branch below.
    if (result == save && currentPresetPath.isNotEmpty())
    {
        // Fixed before the question is shown, so the answer applies to the file that was current
        // then, even if another preset is loaded in the meantime.
        const auto file = fileFromPath (currentPresetPath);
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, {}, overwriteQuestion, {}, {}, associated,
                                            juce::ModalCallbackFunction::create ([weakThis, file] (int answer)
                                            {
                                                if (answer != 0 && weakThis != nullptr && file != juce::File())
                                                    weakThis->writePreset (file, false);
                                            }));
        return;
    }

    // lastFolder is set only by a successful Save as; until then the chooser starts in the preset
    // folder.
    const auto folder = lastFolder.isNotEmpty() ? lastFolder : presetFolder;
    if (folder.isEmpty())
    {
        showFolderNotFound (associated);
        return;
    }
    if (saveChooser == nullptr)
        return;

    // The component may be deleted while the chooser is open; the pointer then turns null and a
    // later question simply has no associated component.
    juce::Component::SafePointer<juce::Component> safeAssociated (associated);
    saveChooser ("save preset as...", fileFromPath (folder), "*" + fileExtension,
                 [weakThis, safeAssociated] (const juce::File& chosen)
                 {
                     if (weakThis != nullptr)
                         weakThis->saveAsChosen (chosen, safeAssociated);
                 });
}

void QvFxUnitMenuHandler2::saveAsChosen (const juce::File& chosen, juce::Component::SafePointer<juce::Component> associated)
{
    if (chosen == juce::File())
        return;

    // A name with another extension keeps it and gets ours appended.
    auto path = chosen.getFullPathName();
    // "lead" becomes "lead.qvfxunit" and "lead.wav" becomes "lead.wav.qvfxunit". The checks below
    // have to use this final name, not the chosen one.
    if (extensionOf (path) != fileExtension)
        path += fileExtension;
    const juce::File file (path);

    if (file.isDirectory())
        return;

    if (! file.existsAsFile())
    {
        writePreset (file, true);
        return;
    }

    // The chooser asked about the name it was given, not about this one.
    juce::WeakReference<QvFxUnitMenuHandler2> weakThis (this);
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, file.getFileName(), overwriteQuestion, {}, {},
                                        associated.getComponent(),
                                        juce::ModalCallbackFunction::create ([weakThis, file] (int answer)
                                        {
                                            if (answer != 0 && weakThis != nullptr)
                                                weakThis->writePreset (file, true);
                                        }));
}

// Shared end of both save commands. Save as passes true, which stores the name in the file and
// updates lastFolder and presetName; plain Save passes false and leaves those two alone.
void QvFxUnitMenuHandler2::writePreset (const juce::File& file, bool withPresetName)
{
    // A disabled unit (or one switched off through a parent) leaves every file as it is.
    if (owner == nullptr || ! owner->isEnabled())
        return;

    auto xml = createFxUnitPresetTree().createXml();
    if (xml == nullptr)
        return;

    const auto name = file.getFileNameWithoutExtension();
    if (withPresetName)
        xml->setAttribute (FxUnitPresetFile::presetNameAttribute(), name);

    if (FxUnitPresetFile::writeFile (file, *xml).failed())
        return;

    // Set only after the write has succeeded, so a failed Save as does not redirect the next Save
    // to a file that was never written.
    currentPresetPath = file.getFullPathName();
    if (withPresetName)
    {
        lastFolder = file.getParentDirectory().getFullPathName();
        presetName = name;
    }
}

//==============================================================================
void QvFxUnitMenuHandler2::loadFxUnitPreset (int index)
{
    const auto file = fileForPresetIndex (index);
    if (file == juce::File())
        return;

    const auto element = FxUnitPresetFile::readFile (file);
    if (element == nullptr)
        return;

    // The root tag is not checked here, so an element of another type loads as well, with defaults
    // for the attributes it lacks.
    const auto tree = juce::ValueTree::fromXml (*element);
    if (! tree.isValid())
        return;

    // From here on, Save offers to overwrite the loaded file.
    currentPresetPath = file.getFullPathName();
    // The owner gets every attribute as a finite number, whatever the file held.
    if (owner != nullptr)
        owner->applyFxUnitPreset (FxUnitPresetFile::toTree (FxUnitPresetFile::fromTree (tree)));
    // Without the attribute this is an empty string, which clears the name of the preset loaded
    // before.
    presetName = element->getStringAttribute (FxUnitPresetFile::presetNameAttribute());
}

juce::File QvFxUnitMenuHandler2::fileForPresetIndex (int index)
{
    // getReference needs a valid index, so the range is tested first.
    if (! juce::isPositiveAndBelow (index, presetFiles.size()))
        return {};

    const auto file = fileFromPath (presetFiles.getReference (index));
    // The list dates from when the menu was built; the file may have been removed since.
    return file.existsAsFile() ? file : juce::File();
}

juce::ValueTree QvFxUnitMenuHandler2::createFxUnitPresetTree()
{
    FxUnitPresetFile::UnitValues values;
    if (owner == nullptr)
        return FxUnitPresetFile::toTree (values);

    // Generic in the unit type, so knob units and the slider unit share it; both offer getModKnob
    // with slots 0 and 1.
    auto readSlots = [] (FxUnitPresetFile::Control& control, auto& unit)
    {
        for (int slot = 0; slot < 2; ++slot)
        {
            control.depth[slot] = unit.getModKnob (slot).getDepthSlider().getValue();
            control.source[slot] = unit.getModKnob (slot).getSourceSlider().getValue();
        }
    };

    for (int i = 0; i < FxUnitPresetFile::numKnobUnits; ++i)
    {
        auto& unit = owner->getKnobUnit (i);
        values.knobUnits[i].value = unit.getFxKnob().getValue();
        readSlots (values.knobUnits[i], unit);
        values.buttons[i] = owner->getUnitButton (i).getToggleState() ? 1.0 : 0.0;
    }

    auto& sliderUnit = owner->getSliderUnit();
    values.sliderUnit.value = sliderUnit.getSlider().getValue();
    readSlots (values.sliderUnit, sliderUnit);
    // The selector gives -1 when nothing is selected, and that value is stored as it is.
    values.fxIndex = owner->getTypeSelector().getSelectedItemIndex();
    return FxUnitPresetFile::toTree (values);
}
