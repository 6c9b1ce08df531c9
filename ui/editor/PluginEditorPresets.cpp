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
#include "presets/PresetMessages.h"
#include "plugin/files/SafeFileWrite.h"
#include <cstring>

namespace
{
    const juce::String saveChooserTitle ("save preset as...");
    const juce::String saveChooserPatterns ("*.qvpreset; *.zip");

    // A folder text from the settings; a relative one names no folder.
    juce::File folderOf (const juce::String& text)
    {
        return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
    }

    // One clause for every text that is no preset of this plug-in: the musician's answer is the same.
    const char* const notAPreset = "it does not hold a preset of this plug-in";
}

bool QvtesselAudioProcessorEditor::makeDefaultPresetFolder()
{
    const auto folder = PluginSettingState::getDefaultPresetFolder();
    if (processor.getPresetFolder() != folder.getFullPathName() || folder.isDirectory())
        return true;

    const auto result = folder.createDirectory();
    if (result.wasOk())
        return true;

    showMessage (PresetMessages::folderNotMade (folder.getFullPathName(), result.getErrorMessage()));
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
    state.setAttribute (StateIds::presetName, presetName);

    juce::MemoryBlock bytes;
    auto result = PresetArchive::build (state, entryName, juce::Time::getCurrentTime(), bytes);
    if (result.wasOk())
        result = SafeFileWrite::replaceWith (archive, bytes);

    if (result.failed())
    {
        showMessage (PresetMessages::saveFailed (archive.getFullPathName(), result.getErrorMessage()));
        return false;
    }

    processor.setPresetName (presetName);
    return true;
}

juce::Result QvtesselAudioProcessorEditor::handOverState (std::unique_ptr<juce::XmlElement> state)
{
    if (state == nullptr || state->getTagName() != processor.stateTag)
        return juce::Result::fail (notAPreset);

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
        showMessage (PresetMessages::loadRefused (path, result.getErrorMessage()));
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
    if (id < 1 || id > presetFileList.size())
        return;

    // A listed file may have gone, or changed kind, since the list was made: the load says why. The
    // path follows only a state actually handed over.
    const auto path = presetFileList[id - 1];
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

    // Text too large, not a state, or another plug-in's: to the musician it is all no preset of this one.
    auto result = juce::Result::ok();
    if (numBytes == 0)
        result = juce::Result::fail (PresetMessages::emptyClipboard);
    else if (numBytes > PresetArchive::maxBytes || handOverState (HostStateBlock::parseUtf8 (raw, (int) numBytes)).failed())
        result = juce::Result::fail (PresetMessages::notAPresetOnTheClipboard);

    if (result.failed())
        showMessage (PresetMessages::pasteRefused (result.getErrorMessage()));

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
