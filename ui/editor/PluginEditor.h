#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <optional>
#include "ui/controls/QvMessageWindow.h"
#include "ui/controls/looks/QvCLAF_Base.h"
#include "plugin/palette/GuiPalette.h"
#include "QvMainMenuHandler.h"
#include "EditorSizeConstrainer.h"
#include "EditorSizeRules.h"
#include "panels/QvTessel_MainPanel.h"

class QvMeter;
class ProcessOrderState;
class QvtesselAudioProcessor;

/** The plug-in's editor window, 950 x 390 at scale 1: installs the shared root look as the default,
    builds the main panel, scales and resizes the window, and is the place the panels send their
    commands to. Only a size the user chose is stored as the window scale: a corner drag, a Resize item
    or Reset Window Size; a size the editor picks to fit the display, or a host gives it, stores
    nothing. Message thread only. */
class QvtesselAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::MultiTimer,
                                     public juce::FileDragAndDropTarget,
                                     public QvMainMenuHandler
{
public:
    static constexpr int baseWidth = EditorSizeRules::baseWidth, baseHeight = EditorSizeRules::baseHeight;
    static constexpr int lockRefreshDelayMs = 1800;

    /** The timers: 0 clears the preset-load guard, 1 frees the randomiser's scratch list, 2 redraws the
        window once a resize has settled and stores a size the user chose. */
    enum TimerId { presetLoadTimer = 0, randomiseScratchTimer = 1, storeScaleTimer = 2 };

    /** The meter unit shows meterUnitMeter and meter2; the three state values are not used. */
    QvtesselAudioProcessorEditor (QvtesselAudioProcessor& processor, QvMeter& meter1, QvMeter& meterUnitMeter,
                                  QvMeter& meter2, juce::Value inputLevel, ProcessOrderState& order,
                                  juce::Value& stateLoading, juce::Value& stateLoadingForEditor,
                                  juce::Value& stateApplied);
    ~QvtesselAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    /** On: resizable by host and corner at the fixed aspect ratio, 380 x 156 .. 7600 x 3120; the corner
        stops at the largest size that fits the display. Off: fixed. */
    void setupResizing (bool useCornerResizer);
    /** Runs the processor's randomiser for a group; clear resets it instead. */
    virtual void randomiseGroup (const juce::String& group, bool clear);
    void undoRedo (bool redo);

    // Commands: the main menu, the preset-folder menu and the dispatcher of every menu id.
    /** Shows the main menu at the button and dispatches the chosen id. */
    virtual void showMainMenu (juce::Component* button);
    /** Shows the preset-folder menu at the button and dispatches the chosen id. */
    virtual void showPresetBrowser (juce::Component* button);
    /** Runs a main-menu id (MainMenuItemId) or loads a preset-list id (1 .. n). */
    virtual void handleMainMenu (int id);

    // Presets: archives, stepping, drops and the clipboard.
    /** Save into the current archive; Save as when asked or when there is none. */
    void savePreset (bool saveAs);
    /** Reads an archive and hands its state to the processor. */
    void loadPresetArchive (const juce::String& path);
    /** Loads preset-list entry id and makes it the current preset. */
    void loadSelectedPreset (int id);
    virtual void stepPreset (bool next);
    void copyPresetToClipboard();
    void pastePresetFromClipboard();
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Sets the master lock button from the stored lock without notification; nothing once the editor is
        gone. The constructor schedules it lockRefreshDelayMs after opening. */
    static void refreshLockButton (juce::Component::SafePointer<QvtesselAudioProcessorEditor> editor);

    /** Shows a message over the editor, replacing the window shown before. */
    void showMessage (const juce::String& message);
    /** Hides the held message window (it stays owned until replaced or the editor closes). */
    void closeMessageWindow();
    void hideMessageWindow() { closeMessageWindow(); }
    QvMessageWindow* getMessageWindow() const noexcept { return messageWindow.get(); }

    QvtesselAudioProcessor& getPluginProcessor() noexcept   { return processor; }
    QvTessel_MainPanel* getMainPanel() const noexcept       { return mainPanel.get(); }
    juce::ResizableCornerComponent* getCornerResizer() const noexcept { return resizableCorner.get(); }
    bool isPresetLoadPending() const noexcept               { return presetLoadPending; }
    void setPresetLoadPending (bool pending) noexcept       { presetLoadPending = pending; }
    juce::Rectangle<int> getMainPanelArea() const noexcept  { return mainPanelArea; }

    /** The scale a corner drag or Reset Window Size left to store, if any: timer 2 stores it. */
    std::optional<float> getScaleToStore() const noexcept
    {
        return sizeToStore ? std::optional<float> ((float) sizeToStore->y / (float) baseHeight) : std::nullopt;
    }

private:
    SharedRef<QvCLAF_Base> sharedLookAndFeel;
    PaletteRef palette;
    std::unique_ptr<QvTessel_MainPanel> mainPanel;
    juce::Rectangle<int> localArea;
    juce::Rectangle<float> localAreaF;
    juce::Rectangle<int> mainPanelArea;
    const int defaultWidth = baseWidth, defaultHeight = baseHeight;
    QvtesselAudioProcessor& processor;
    std::unique_ptr<QvMessageWindow> messageWindow;
    bool presetLoadPending = false;
    EditorSizeConstrainer sizeConstrainer { *this, [this] { chooseSize (juce::Point<int> (getWidth(), getHeight())); } };
    /** A size the user chose that timer 2 is to store, with its scale. */
    std::optional<juce::Point<int>> sizeToStore;

    /** Notes a size the user chose for timer 2 to store (with the corner resizer on). */
    void chooseSize (juce::Point<int> size);

    // Menu commands' own members (PluginEditorMenus.cpp).
public:
    /** The first line of the About message carries the product and its version. */
    static juce::String aboutText();
    /** The "Presets folder not found!" alert while it is open, else null. */
    juce::AlertWindow* getFolderAlert() const noexcept { return folderAlert.get(); }

private:
    void loadFromPresetList (int id);
    void initialiseAll();
    void openPresetFolder();
    void toggleCornerResizer();
    void applyScale (float scale);
    void resetWindowSize();

    std::unique_ptr<juce::AlertWindow> folderAlert;

    // Preset files' own members (PluginEditorPresets.cpp).
public:
    /** Shows a save chooser (no overwrite warning of its own) and calls onChosen with the picked file,
        or with File() when cancelled; it may return before the user answers. */
    using PresetSaveChooser = std::function<void (const juce::String& title, const juce::File& start,
                                                  const juce::String& patterns,
                                                  std::function<void (const juce::File&)> onChosen)>;
    /** Replaces the save-as chooser (tests answer it by hand); an empty one restores the system's. */
    void setPresetSaveChooser (PresetSaveChooser chooser) { presetSaveChooser = std::move (chooser); }
    /** The open "Overwrite existing file?" question, if any. */
    juce::AlertWindow* getOverwriteQuestion() const noexcept { return overwriteQuestion.get(); }

private:
    /** A fresh install has no preset folder yet: while the folder is still the default one and missing,
        it is created with its parents. A folder the user chose is never created. False, with the reason
        shown, when it could not be made. */
    bool makeDefaultPresetFolder();
    void launchSaveChooser (const juce::File& start, std::function<void (const juce::File&)> onChosen);
    void saveAsChosen (const juce::File& chosen);
    void askToOverwrite (const juce::File& archive, std::function<void()> onOverwrite);
    /** Writes the archive with the current state under the given names; true when it was written. */
    bool writePresetArchive (const juce::File& archive, const juce::String& entryName, const juce::String& presetName);
    /** Reads an archive and hands its state over; on failure shows why and returns false. */
    bool loadArchive (const juce::String& path);
    /** Hands a parsed element over when it is this plug-in's state; otherwise the reason. */
    juce::Result handOverState (std::unique_ptr<juce::XmlElement> state);

    PresetSaveChooser presetSaveChooser;
    std::unique_ptr<juce::FileChooser> saveChooser;
    std::unique_ptr<juce::AlertWindow> overwriteQuestion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvtesselAudioProcessorEditor)
};
