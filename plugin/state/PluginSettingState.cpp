#include "PluginSettingState.h"
#include "PluginSettingsFile.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <cmath>

namespace
{
    const juce::String applicationName ("QV-Tessel free");
    const juce::String settingsFolderName ("QV-Sonics");

    // The settings file's keys, in the order in which they are written.
    namespace Key
    {
        const juce::String presetLocation ("presetLocation");
        const juce::String fxUnit ("presetLocation_fxunit");
        const juce::String waveShaper ("presetLocation_ws");
        const juce::String stepLfo ("presetLocation_steplfo");
        const juce::String pte ("presetLocation_pte");
        const juce::String rendering ("openglonoff");
        const juce::String width ("window_width");
        const juce::String height ("window_height");
        const juce::String scale ("window_scalefactor");
        const juce::String resizeCorner ("resize_rightcorner");
    }

    juce::File documents()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }

    // The async chooser used outside the tests; owner keeps it alive until the user answers.
    PluginSettingState::FolderChooser makeSystemChooser (std::unique_ptr<juce::FileChooser>& owner)
    {
        return [&owner] (const juce::String& title, const juce::File& start, std::function<void (const juce::File&)> onChosen)
        {
            owner = std::make_unique<juce::FileChooser> (title, start);
            owner->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [done = std::move (onChosen)] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
        };
    }
}

PluginSettingState::PluginSettingState()
    : fxUnitFolder (documents().getChildFile ("QV-Sonics/QV-Tessel_FxUnit").getFullPathName()),
      waveShaperFolder (documents().getChildFile ("Audio/Presets/QV-Sonics/QV-Fold").getFullPathName()),
      stepLfoFolder (documents().getChildFile ("QV-Sonics/QV-Pacer3").getFullPathName()),
      pteFolder (documents().getChildFile ("QV-Sonics/QV-Contour2").getFullPathName())
{
    folderChooser = makeSystemChooser (activeChooser);
}

PluginSettingState::~PluginSettingState() = default;

juce::File PluginSettingState::getSettingsFile()
{
    // The framework's own rule would put the folder straight into the home folder on Linux;
    // the user's application-data folder is where such files belong.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile (settingsFolderName)
               .getChildFile (applicationName + ".ini");
}

juce::File PluginSettingState::getDefaultPresetFolder()
{
    return documents().getChildFile ("QV-Sonics/QV-Tessel_free");
}

float PluginSettingState::sanitiseScale (double scale) noexcept
{
    if (! std::isfinite (scale))
        return 1.0f;
    return (float) juce::jlimit ((double) minScale, (double) maxScale, scale);
}

void PluginSettingState::loadSettings()
{
    settings = std::make_unique<PluginSettingsFile> (getSettingsFile());
    auto& file = *settings;

    presetFolder = file.getValue (Key::presetLocation, getDefaultPresetFolder().getFullPathName());
    fxUnitFolder = file.getValue (Key::fxUnit, fxUnitFolder);
    waveShaperFolder = file.getValue (Key::waveShaper, waveShaperFolder);
    stepLfoFolder = file.getValue (Key::stepLfo, stepLfoFolder);
    pteFolder = file.getValue (Key::pte, pteFolder);
    renderingSwitch = file.getBoolValue (Key::rendering, false);

    const int width = file.getIntValue (Key::width, defaultWidth);
    const int height = file.getIntValue (Key::height, defaultHeight);
    windowScale = sanitiseScale (file.getDoubleValue (Key::scale, 1.0));
    resizeCorner = file.getBoolValue (Key::resizeCorner, true);

    if (width != storedWidth)
    {
        storedWidth = width;
        storedHeight = height;
    }

    // What this instance starts from counts as unchanged: its saves write only what it changes later,
    // so they never undo what another instance saved in the meantime.
    storeValues ({});
    file.forgetChanges();
}

void PluginSettingState::storeValues (const juce::String& chosenKey)
{
    const auto size = getWindowSize();
    const std::pair<const juce::String&, juce::var> values[] = {
        { Key::presetLocation, presetFolder.toString() },
        { Key::fxUnit, fxUnitFolder },
        { Key::waveShaper, waveShaperFolder },
        { Key::stepLfo, stepLfoFolder },
        { Key::pte, pteFolder },
        { Key::rendering, renderingSwitch },
        { Key::width, size.width },
        { Key::height, size.height },
        { Key::scale, (double) sanitiseScale (windowScale) },
        { Key::resizeCorner, resizeCorner },
    };
    for (const auto& [key, value] : values)
    {
        if (key == chosenKey)
            settings->setChosenValue (key, value);
        else
            settings->setValue (key, value);
    }
}

void PluginSettingState::saveSettings()
{
    save ({});
}

void PluginSettingState::save (const juce::String& chosenKey)
{
    if (settings == nullptr)
        return;

    storeValues (chosenKey);
    settings->saveIfNeeded();
    // Another instance or process is saving: the changes wait in memory for a later tick.
    if (settings->isWaitingForLock())
        lockRetry.startTimer (lockRetryIntervalMs);
    else
        lockRetry.stopTimer();
}

void PluginSettingState::LockRetry::timerCallback()
{
    owner.saveSettings();
}

void PluginSettingState::markPresetModified()
{
    const juce::ScopedLock sl (stateLock);
    auto name = presetName.toString();
    if (name.containsChar ('*'))
        return;
    if (name.isEmpty())
        name = "Preset";
    presetName = name + "*";
}

void PluginSettingState::setPresetName (const juce::String& name)
{
    const juce::ScopedLock sl (stateLock);
    presetName = name;
}

void PluginSettingState::choosePresetFolder()
{
    folderChooser ("Select Preset Folder of QV-Tessel free", juce::File (getPresetFolder()),
                   [this] (const juce::File& chosen)
                   {
                       if (chosen == juce::File())
                           return;
                       presetFolder = chosen.getFullPathName();
                       save (Key::presetLocation);
                   });
}

void PluginSettingState::setCurrentPresetPath (const juce::String& path)
{
    const juce::SpinLock::ScopedLockType sl (presetPathLock);
    currentPresetPath = path;
}

juce::String PluginSettingState::getCurrentPresetPath() const
{
    const juce::SpinLock::ScopedLockType sl (presetPathLock);
    return currentPresetPath;
}

PluginSettingState::WindowSize PluginSettingState::getWindowSize() const noexcept
{
    if (storedWidth < 1)
        return { defaultWidth, defaultHeight };
    return { storedWidth, storedHeight };
}

void PluginSettingState::setWindowSize (int width, int height) noexcept
{
    if (width == storedWidth)
        return;
    storedWidth = width;
    storedHeight = height;
}

void PluginSettingState::setWindowScale (float scale)
{
    if (! std::isfinite (scale))
        scale = 1.0f;
    windowScale = scale;
    save (Key::scale);
}

void PluginSettingState::setResizeCorner (bool on)
{
    resizeCorner = on;
    save (Key::resizeCorner);
}
