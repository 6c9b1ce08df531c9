#pragma once

#include "../midi/QvMidiLearnHandler.h"
#include <juce_data_structures/juce_data_structures.h>

/** Per-user settings: preset name and folders, window size and scale, corner resizer. */
class PluginSettingState : public QvMidiLearnHandler
{
public:
    PluginSettingState() = default;
    ~PluginSettingState() override = default;

    void loadSettings() {}

    /** Set while a state is being applied; parameter changes then mark nothing. */
    bool isStateLoading() const noexcept { return stateLoading; }

    /** Appends "*" to the preset name once. */
    void markPresetModified()
    {
        const auto name = presetName.toString();
        if (! name.endsWith ("*"))
            presetName = name + "*";
    }

    juce::Value presetName { juce::var ("Preset") };

protected:
    bool stateLoading = false;
};
