// The editor's preset road: archives, stepping, drops and the clipboard.
#include "PluginEditor.h"
#include "plugin/PluginProcessor.h"

void QvtesselAudioProcessorEditor::savePreset (bool)
{
}

void QvtesselAudioProcessorEditor::loadPresetArchive (const juce::String&)
{
}

void QvtesselAudioProcessorEditor::loadSelectedPreset (int)
{
}

void QvtesselAudioProcessorEditor::stepPreset (bool)
{
}

void QvtesselAudioProcessorEditor::copyPresetToClipboard()
{
}

void QvtesselAudioProcessorEditor::pastePresetFromClipboard()
{
}

bool QvtesselAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void QvtesselAudioProcessorEditor::filesDropped (const juce::StringArray&, int, int)
{
}
