// The editor's menus and its menu-id dispatcher.
#include "PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "files/ExternalOpener.h"

namespace
{
    // A null pointer or a component that is no button fails the cast and is ignored, so callers
    // can pass on whatever their safe pointer still holds.
    void returnToNormal (juce::Component* button)
    {
        if (auto* b = dynamic_cast<juce::Button*> (button))
            b->setState (juce::Button::buttonNormal);
    }
}

juce::String QvtesselAudioProcessorEditor::aboutText()
{
    return juce::String ("QV-Tessel free ver ") + JucePlugin_VersionString + "\n"
           "Stereo tempo-synced delay\n"
           "(c) QV-Sonics, licensed under the GNU GPL v3";
}

void QvtesselAudioProcessorEditor::showMainMenu (juce::Component* button)
{
    // The callback holds safe pointers because the editor or the button may be gone by the time
    // the menu answers. A result of 0 runs no command but still releases the button.
    runMainMenu (*this, button, processor.isResizeCornerOn(),
                 [safe = juce::Component::SafePointer<QvtesselAudioProcessorEditor> (this),
                  safeButton = juce::Component::SafePointer<juce::Component> (button)] (int result)
                 {
                     if (safe == nullptr)
                         return;
                     if (result > 0)
                         safe->handleMainMenu (result);
                     returnToNormal (safeButton.getComponent());
                 });
}

void QvtesselAudioProcessorEditor::showPresetBrowser (juce::Component* button)
{
    const auto folder = processor.getPresetFolder();
    // An empty folder text ends here before any attempt to create a folder. When creation fails,
    // makeDefaultPresetFolder has already shown the reason, so only the button is left to reset.
    if (folder.isEmpty() || ! makeDefaultPresetFolder())
    {
        returnToNormal (button);
        return;
    }

    runPresetMenu (*this, button, folder, processor.getCurrentPresetPath(),
                   [safe = juce::Component::SafePointer<QvtesselAudioProcessorEditor> (this),
                    safeButton = juce::Component::SafePointer<juce::Component> (button)] (int result)
                   {
                       if (safe == nullptr)
                           return;
                       if (result > 0)
                       {
                           safe->handleMainMenu (result);
                           juce::Component::unfocusAllComponents();
                       }
                       returnToNormal (safeButton.getComponent());
                       // Tested again in case the command above closed the editor.
                       if (safe != nullptr)
                           safe->repaint();
                   });
}

void QvtesselAudioProcessorEditor::handleMainMenu (int id)
{
    if (id < 0)
        return;

    if (id >= firstScaleId && id <= lastScaleId)
    {
        // The offset from firstScaleId is the menu index: firstScaleId + 5 gives scale 1.0, so 950
        // x 390.
        applyScale (EditorSizeRules::menuScale (id - firstScaleId));
        return;
    }

    switch (id)
    {
        case savePresetId:          savePreset (false); break;
        case saveAsPresetId:        savePreset (true); break;
        case initialiseId:          initialiseAll(); break;
        // These ids do nothing on purpose of their own case: without it they would reach the
        // default branch and be taken for preset-list entries, raising the load guard.
        case 100000004:
        case 100000005:
        case 100000017:             break;
        case choosePresetFolderId:  processor.choosePresetFolder(); break;
        case openPresetFolderId:    openPresetFolder(); break;
        case visitWebSiteId:        openLink (webSiteLink); break;
        case manualPageId:          openLink (manualLink); break;
        case bugReportId:           openLink (bugReportLink); break;
        case aboutId:               showMessage (aboutText()); break;
        case resetWindowSizeId:     resetWindowSize(); break;
        case copyPresetId:          copyPresetToClipboard(); break;
        case pastePresetId:         pastePresetFromClipboard(); break;
        case cornerResizerId:       toggleCornerResizer(); break;
        // Whatever is left counts as a position in the preset list, starting at 1; stepPreset
        // sends its ids through here too, so both share the load guard.
        default:                    loadFromPresetList (id); break;
    }
}

void QvtesselAudioProcessorEditor::loadFromPresetList (int id)
{
    // One preset-list load at a time: picks and steps are dropped until the last state is applied.
    if (presetLoadPending || processor.isStatePending())
        return;

    presetLoadPending = true;
    loadSelectedPreset (id);
    // Started even when the load was refused, because only the timer's callback lowers the guard
    // here; without it every later pick would be dropped. While the processor still has a state
    // pending, the callback checks again every 60 ms.
    startTimer (presetLoadTimer, 200);
}

void QvtesselAudioProcessorEditor::initialiseAll()
{
    processor.initialiseAllParameters();
    processor.setPresetName ("init*");
    // With no current path, the next plain Save opens the save chooser instead of writing over the
    // preset loaded before.
    processor.setCurrentPresetPath ({});
    if (mainPanel != nullptr)
        mainPanel->resetProcessOrder();
}

void QvtesselAudioProcessorEditor::openPresetFolder()
{
    if (mainPanel == nullptr)
        return;

    // Only an absolute path naming a directory is handed to the desktop; the opener never involves a shell.
    const auto folder = processor.getPresetFolder();
    // The text is tested as an absolute path before a juce::File is made from it, since that class
    // expects a full path.
    if (juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory())
    {
        ExternalOpener::open (juce::File (folder).getFullPathName());
        return;
    }

    // An alert that is still open is brought forward; replacing it would destroy a window in its
    // modal state.
    if (folderAlert != nullptr)
    {
        folderAlert->toFront (true);
        return;
    }

    folderAlert = std::make_unique<juce::AlertWindow> ("", "Presets folder not found!",
                                                       juce::MessageBoxIconType::NoIcon, this);
    folderAlert->addButton ("select default presets folder", 1, juce::KeyPress (juce::KeyPress::returnKey));
    folderAlert->addButton ("cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    addAndMakeVisible (*folderAlert);
    folderAlert->setCentrePosition (getLocalBounds().getCentre());
    // The final false keeps JUCE from deleting the alert on dismissal, as folderAlert owns it. The
    // callback resets that pointer for either button, which lets a later call build a new alert.
    folderAlert->enterModalState (true, juce::ModalCallbackFunction::create (
        [safe = juce::Component::SafePointer<QvtesselAudioProcessorEditor> (this)] (int result)
        {
            if (safe == nullptr)
                return;
            if (result == 1)
                safe->processor.choosePresetFolder();
            // The editor is tested again because the folder choice runs in between.
            if (safe != nullptr)
                safe->folderAlert.reset();
        }), false);
}

void QvtesselAudioProcessorEditor::toggleCornerResizer()
{
    const bool on = ! processor.isResizeCornerOn();
    processor.setResizeCorner (on);   // stores and saves
    setupResizing (on);
    // Called directly because switching the corner need not change the size. It lays the panel out
    // again and starts timer 2, which repaints the window.
    resized();
}

// Dropping the noted size first keeps timer 2 from storing an earlier drag over this choice.
// Storing the scale itself matters for 130 %: trimmed to 1233 x 506, its height would give 506 /
// 390, about 1.297.
void QvtesselAudioProcessorEditor::applyScale (float scale)
{
    // The item's own scale is stored, never the height a host may trim the size to afterwards.
    sizeToStore.reset();
    const auto size = EditorSizeRules::sizeForScale (scale);
    setSize (size.x, size.y);
    processor.setWindowScale (scale);   // stores and saves, also a scale chosen again
}

void QvtesselAudioProcessorEditor::resetWindowSize()
{
    setSize (defaultWidth, defaultHeight);
    // setSize alone stores nothing, so the size is noted here as the user's choice. Timer 2 then
    // stores 390 / 390 = 1 after 300 ms; with the corner resizer off, chooseSize returns early and
    // the stored scale stays.
    chooseSize ({ defaultWidth, defaultHeight });
}
