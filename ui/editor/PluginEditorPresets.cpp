// The editor's preset road: archives, stepping, drops and the clipboard.
//
// Everything read here comes from outside (files, drops, the clipboard): it is read under caps, parsed
// strictly, and only this plug-in's own state element is handed to the processor. A load that fails
// changes nothing and says why. A save builds the whole archive in memory and replaces the old one in
// a single rename, so a failed save leaves the old archive as it was.
#include "PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "plugin/state/HostStateBlock.h"
#include "presets/PresetArchive.h"
#include "files/SafeFileWrite.h"
#include <cstring>

namespace
{
    const juce::String saveChooserTitle ("save preset as...");
    const juce::String saveChooserPatterns ("*.qvpreset; *.zip");
    const juce::Identifier presetNameAttribute ("presetName");

    // A folder text from the settings; a relative one names no folder.
    juce::File folderOf (const juce::String& text)
    {
        return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
    }

    juce::String quotedName (const juce::String& path)
    {
        return "\"" + path.fromLastOccurrenceOf ("/", false, false) + "\"";
    }
}

bool QvtesselAudioProcessorEditor::makeDefaultPresetFolder()
{
    const auto folder = PluginSettingState::getDefaultPresetFolder();
    if (processor.getPresetFolder() != folder.getFullPathName() || folder.isDirectory())
        return true;

    const auto result = folder.createDirectory();
    if (result.wasOk())
        return true;

    showMessage ("Could not create the preset folder " + quotedName (folder.getFullPathName()) + ": "
                 + result.getErrorMessage());
    return false;
}

void QvtesselAudioProcessorEditor::savePreset (bool saveAs)
{
    const auto current = processor.getCurrentPresetPath();
    if (! saveAs && juce::File::isAbsolutePath (current))
    {
        const auto names = PresetArchive::namesForArchive (juce::File (current));
        writePresetArchive (names.archive, names.entryName, names.presetName);
        return;
    }

    if (! makeDefaultPresetFolder())
        return;

    auto start = folderOf (processor.lastSaveLocation);
    if (start == juce::File())
        start = folderOf (processor.getPresetFolder());

    launchSaveChooser (start, [safe = juce::Component::SafePointer<QvtesselAudioProcessorEditor> (this)] (const juce::File& chosen)
    {
        if (safe != nullptr && chosen != juce::File())
            safe->saveAsChosen (chosen);
    });
}

void QvtesselAudioProcessorEditor::launchSaveChooser (const juce::File& start, std::function<void (const juce::File&)> onChosen)
{
    if (presetSaveChooser)
    {
        presetSaveChooser (saveChooserTitle, start, saveChooserPatterns, std::move (onChosen));
        return;
    }

    // The overwrite question comes later, once, for the archive actually written.
    saveChooser = std::make_unique<juce::FileChooser> (saveChooserTitle, start, saveChooserPatterns, true);
    saveChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                              [safe = juce::Component::SafePointer<QvtesselAudioProcessorEditor> (this),
                               onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
    {
        if (safe != nullptr)
            onChosen (chooser.getResult());
    });
}

void QvtesselAudioProcessorEditor::saveAsChosen (const juce::File& chosen)
{
    const auto names = PresetArchive::namesForChosenFile (chosen);
    auto save = [safe = juce::Component::SafePointer<QvtesselAudioProcessorEditor> (this), names]
    {
        if (safe == nullptr)
            return;
        if (safe->writePresetArchive (names.archive, names.entryName, names.presetName))
        {
            safe->processor.lastSaveLocation = names.archive.getParentDirectory().getFullPathName();
            safe->processor.setCurrentPresetPath (names.archive.getFullPathName());
        }
    };

    if (names.archive.exists())
        askToOverwrite (names.archive, std::move (save));
    else
        save();
}

void QvtesselAudioProcessorEditor::askToOverwrite (const juce::File& archive, std::function<void()> onOverwrite)
{
    overwriteQuestion = std::make_unique<juce::AlertWindow> ("Overwrite existing file?", archive.getFullPathName(),
                                                             juce::MessageBoxIconType::QuestionIcon);
    overwriteQuestion->addButton ("Overwrite", 1, juce::KeyPress (juce::KeyPress::returnKey));
    overwriteQuestion->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    addAndMakeVisible (*overwriteQuestion);
    overwriteQuestion->setCentrePosition (getLocalBounds().getCentre());

    auto* question = overwriteQuestion.get();
    question->enterModalState (true, juce::ModalCallbackFunction::create (
        [safe = juce::Component::SafePointer<QvtesselAudioProcessorEditor> (this), question,
         onOverwrite = std::move (onOverwrite)] (int result)
    {
        // A question replaced by a newer one, or left behind by a closed editor, answers nothing.
        if (safe == nullptr || safe->overwriteQuestion.get() != question)
            return;
        safe->overwriteQuestion.reset();
        if (result == 1)
            onOverwrite();
    }), false);
}

bool QvtesselAudioProcessorEditor::writePresetArchive (const juce::File& archive, const juce::String& entryName,
                                                       const juce::String& presetName)
{
    // The entry carries the new name; the processor takes it only once the archive is written.
    auto state = processor.createStateXml();
    state.setAttribute (presetNameAttribute, presetName);

    juce::MemoryBlock bytes;
    auto result = PresetArchive::build (state, entryName, juce::Time::getCurrentTime(), bytes);
    if (result.wasOk())
        result = SafeFileWrite::replaceWith (archive, bytes);

    if (result.failed())
    {
        showMessage ("Could not save the preset " + quotedName (archive.getFullPathName()) + ": "
                     + result.getErrorMessage());
        return false;
    }

    processor.setPresetName (presetName);
    return true;
}

juce::Result QvtesselAudioProcessorEditor::handOverState (std::unique_ptr<juce::XmlElement> state)
{
    if (state == nullptr)
        return juce::Result::fail ("it holds no preset");
    if (state->getTagName() != processor.stateTag)
        return juce::Result::fail ("it is not a preset of this plug-in");

    return processor.setPendingState (std::move (state));
}

bool QvtesselAudioProcessorEditor::loadArchive (const juce::String& path)
{
    std::unique_ptr<juce::XmlElement> state;
    auto result = juce::File::isAbsolutePath (path) ? PresetArchive::readFile (juce::File (path), state)
                                                    : juce::Result::fail ("it is not named by a full path");
    if (result.wasOk())
        result = handOverState (std::move (state));

    if (result.failed())
    {
        showMessage ("Could not load the preset " + quotedName (path) + ": " + result.getErrorMessage());
        return false;
    }
    return true;
}

void QvtesselAudioProcessorEditor::loadPresetArchive (const juce::String& path)
{
    loadArchive (path);
}

void QvtesselAudioProcessorEditor::loadSelectedPreset (int id)
{
    const auto path = getPresetFileForId (id);
    if (path.isEmpty())
    {
        if (id >= 1 && id <= presetFileList.size())
            showMessage ("Could not load the preset " + quotedName (presetFileList[id - 1])
                         + ": the file no longer exists");
        return;
    }

    // The path follows only a state actually handed over.
    if (loadArchive (path))
        processor.setCurrentPresetPath (path);
}

void QvtesselAudioProcessorEditor::stepPreset (bool next)
{
    if (! makeDefaultPresetFolder())
        return;

    const int id = stepPresetIndex (next, processor.getCurrentPresetPath(), processor.getPresetFolder());
    if (id > 0 && id <= presetFileList.size())
        handleMainMenu (id);
}

void QvtesselAudioProcessorEditor::copyPresetToClipboard()
{
    juce::SystemClipboard::copyTextToClipboard (processor.createStateText());
}

void QvtesselAudioProcessorEditor::pastePresetFromClipboard()
{
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    // The text's own bytes, measured without trusting them to be valid UTF-8.
    const char* raw = text.toRawUTF8();
    const auto numBytes = std::strlen (raw);

    auto result = juce::Result::ok();
    if (numBytes == 0)
        result = juce::Result::fail ("it holds no text");
    else if (numBytes > PresetArchive::maxBytes)
        result = juce::Result::fail ("its text is larger than " + juce::String ((juce::int64) PresetArchive::maxBytes) + " bytes");
    else if (auto state = HostStateBlock::parseUtf8 (raw, (int) numBytes); state == nullptr)
        result = juce::Result::fail ("its text is not a valid preset text (UTF-8 XML without a document type, within the size and nesting limits)");
    else
        result = handOverState (std::move (state));

    if (result.failed())
        showMessage ("Could not paste a preset from the clipboard: " + result.getErrorMessage());

    startTimer (presetLoadTimer, 200);
}

bool QvtesselAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void QvtesselAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty())
        return;

    // Only an extension of exactly ".zip" counts; the path and the load guard stay as they are.
    const auto name = files[0].fromLastOccurrenceOf ("/", false, false);
    const int dot = name.lastIndexOfChar ('.');
    if (dot >= 0 && name.substring (dot) == ".zip")
        loadPresetArchive (files[0]);
}
