#pragma once

#include "../midi/QvMidiLearnHandler.h"
#include <juce_data_structures/juce_data_structures.h>
#include <atomic>
#include <functional>
#include <memory>

namespace juce { class FileChooser; }
class PluginSettingsFile;

/** Per-user settings: preset name and folders, window size and scale, corner resizer, kept in one
    settings file that every instance shares. Also carries the state tag and the two flags of the
    state road. Message thread unless a method says otherwise. */
class PluginSettingState : public QvMidiLearnHandler
{
public:
    /** Shows a folder chooser and calls onChosen with the picked folder, or with File() when the user
        cancels. It may return before the user answers. */
    using FolderChooser = std::function<void (const juce::String& title, const juce::File& start,
                                              std::function<void (const juce::File&)> onChosen)>;

    struct WindowSize { int width, height; };

    PluginSettingState();
    ~PluginSettingState() override;

    /** The settings file: "QV-Tessel free.ini" in "QV-Sonics" under the user's application-data folder. */
    static juce::File getSettingsFile();
    /** "QV-Sonics/QV-Tessel_free" under the user's documents folder. */
    static juce::File getDefaultPresetFolder();

    /** Opens the settings file and takes every setting from it (defaults for missing keys, and for all
        of them when the file cannot be read). */
    void loadSettings();
    /** Saves what changed since the settings were loaded or last saved (the file then holds the ten
        keys, another instance's changes kept). Never waits: while another instance or process holds
        the settings file's lock, the changes stay in memory and the save is tried again every
        lockRetryIntervalMs until it lands (or the instance ends, which saves them all the same). */
    void saveSettings();
    static constexpr int lockRetryIntervalMs = 100;

    /** Appends "*" to the preset name unless it carries one already. */
    void markPresetModified();
    void setPresetName (const juce::String& name);

    /** Lets the user pick the preset folder; a pick is stored and saved (also when it is the folder
        this instance holds already: another instance may have saved another one), a cancel changes
        nothing. */
    void choosePresetFolder();
    /** Replaces the folder chooser (tests drive it by hand). */
    void setFolderChooser (FolderChooser chooser) { folderChooser = std::move (chooser); }
    juce::String getPresetFolder() const { return presetFolder.toString(); }

    /** Any thread. */
    void setCurrentPresetPath (const juce::String& path);
    juce::String getCurrentPresetPath() const;

    WindowSize getWindowSize() const noexcept;
    void setWindowSize (int width, int height) noexcept;
    float getWindowScale() const noexcept { return windowScale; }
    /** Stores the scale the user chose and saves it, also when it equals the one held (another
        instance may have saved another one). The same for the corner resizer. */
    void setWindowScale (float scale);
    bool isResizeCornerOn() const noexcept { return resizeCorner; }
    void setResizeCorner (bool on);
    bool isRenderingSwitchOn() const noexcept { return renderingSwitch; }

    /** Set while a state is being applied; parameter changes then mark nothing. */
    bool isStateLoading() const noexcept { return stateLoading.load(); }
    bool isHostRestoreOpen() const noexcept { return hostRestore; }

    static constexpr int defaultWidth = 1100, defaultHeight = 670;
    static constexpr float minScale = 0.4f, maxScale = 8.0f;

    bool playHeadSet = false;
    juce::String lastSaveLocation; // not stored
    juce::Value presetName { juce::var ("Preset") };
    juce::Value presetFolder { juce::var (juce::String()) };
    juce::String fxUnitFolder, waveShaperFolder, stepLfoFolder, pteFolder;
    const juce::String stateTag { "QVTESSELFREE" };

protected:
    /** Guards the stored copies of the state (the preset name, the "uistate" copy, the tables and the
        state being applied) against a host thread reading the state while the message thread writes
        it. Never taken on the audio thread; no host or listener call runs under it. */
    juce::CriticalSection stateLock;
    std::atomic<bool> hostRestore { true };   // read by setStateInformation on any thread
    std::atomic<bool> stateLoading { false }; // read by the parameter listener on any thread

private:
    static float sanitiseScale (double scale) noexcept;
    /** Hands the ten keys' values to the settings file, which keeps the ones that changed and the one
        the user chose (chosenKey, when not empty) whatever it holds. */
    void storeValues (const juce::String& chosenKey);
    /** saveSettings, with chosenKey's value saved as the user's choice. */
    void save (const juce::String& chosenKey);

    /** Ticks only while a save waits for another writer's lock. */
    struct LockRetry : juce::Timer
    {
        explicit LockRetry (PluginSettingState& s) : owner (s) {}
        void timerCallback() override;
        PluginSettingState& owner;
    };

    std::unique_ptr<PluginSettingsFile> settings;
    bool renderingSwitch = false;
    juce::String currentPresetPath;
    juce::SpinLock presetPathLock;
    int storedWidth = defaultWidth, storedHeight = defaultHeight;
    float windowScale = 1.0f;
    bool resizeCorner = true;
    FolderChooser folderChooser;
    std::unique_ptr<juce::FileChooser> activeChooser;
    LockRetry lockRetry { *this };   // last: stops before the settings file goes
};
