#include "QvMainMenuHandler.h"

QvMainMenuHandler::QvMainMenuHandler() = default;
QvMainMenuHandler::~QvMainMenuHandler() = default;

juce::PopupMenu QvMainMenuHandler::buildMainMenu (bool)
{
    return {};
}

juce::PopupMenu QvMainMenuHandler::buildPresetMenu (const juce::String& folder, const juce::String& currentPath)
{
    presetFileList.clear();
    juce::PopupMenu menu;
    buildPresetFolderMenu (menu, folder, currentPath);
    return menu;
}

void QvMainMenuHandler::buildPresetFolderMenu (juce::PopupMenu&, const juce::String&, const juce::String&)
{
}

juce::String QvMainMenuHandler::getPresetFileForId (int) const
{
    return {};
}

int QvMainMenuHandler::stepPresetIndex (bool, const juce::String&, const juce::String&)
{
    return 0;
}
