#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>

/** Opening a hosted plug-in's editor in a desktop window, as a host does. Message thread. */
namespace qvhost
{
    /** A bare desktop window (no title bar) that owns a hosted editor and follows its size. */
    class EditorWindow : public juce::DocumentWindow
    {
    public:
        explicit EditorWindow (juce::AudioProcessorEditor* editor);
        juce::AudioProcessorEditor& getEditor() const;
    };

    /** The plug-in's editor in a new window, shown and brought to the front; nullptr when it has none. */
    std::unique_ptr<EditorWindow> openEditor (juce::AudioPluginInstance& plugin);

    /** Resizes the hosted editor from the host's side: the hosted view checks the size against its
        constraints and takes it (or, when the view cannot resize, keeps its own). Returns the size the
        editor ends at once it has settled. */
    juce::Rectangle<int> resizeEditor (EditorWindow& window, int width, int height);

    /** What the X server shows of the editor in its window. */
    juce::Image captureWindow (EditorWindow& window);

    /** Runs the message loop until condition holds or the time-out passes; returns condition(). */
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 60000);
}
