// The editor's menus and its menu-id dispatcher.
#include "PluginEditor.h"
#include "plugin/PluginProcessor.h"

void QvtesselAudioProcessorEditor::showMainMenu (juce::Component*)
{
}

void QvtesselAudioProcessorEditor::showPresetBrowser (juce::Component*)
{
}

void QvtesselAudioProcessorEditor::handleMainMenu (int)
{
}
