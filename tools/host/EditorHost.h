#pragma once

#include "PluginHost.h"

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
        constraints and takes it (or, when the view cannot resize, keeps its own, and the host's window
        goes back to it). Returns the size the editor ends at. */
    juce::Rectangle<int> resizeEditor (EditorWindow& window, int width, int height);

    /** Drags the editor's corner resizer (its bottom-right corner) with the real pointer, through the X
        server's test extension, to a point on screen and releases it there, as a user's hand would;
        returns once the editor's size has changed. Fails, saying why, when the X server has no test
        extension, the corner lies off screen (the pointer cannot reach it) or the drag changed nothing. */
    juce::Result dragCorner (EditorWindow& window, juce::Point<int> screenTarget);

    /** What the X server shows of the editor: all of it where the server reads its window whole, else
        the part of it that lies on screen. The server keeps no pixels off screen for a window it does not
        composite (this host's window, for one), so such an editor larger than the screen, or placed
        partly beyond its edge, shows only in part. */
    struct EditorCapture
    {
        juce::Image image;            ///< what shows; invalid when none of the editor does
        juce::Rectangle<int> shown;   ///< where that part lies in the editor
        juce::Rectangle<int> editor;  ///< the editor's own bounds when it was captured

        /** Whether part of the editor lies off screen, and is missing from the picture. */
        bool isCut() const { return shown != editor; }
        /** How much of the editor is missing at each edge, e.g. "20 px at the right"; empty when none. */
        juce::String describeCut() const;
    };

    /** Reads what shows of the editor now. */
    EditorCapture captureWindow (EditorWindow& window);

    /** Whether a capture shows a whole frame that the plug-in drew at the editor's size, as far as the
        editor shows. Where nothing has been drawn since the window was shown or resized, the X server
        shows black, which the plug-in's look never uses; and only a frame drawn at this size has the
        editor's one-pixel margin down its right-hand edge (checked over the upper half, clear of the
        resize corner, where that edge shows). */
    bool isWholeFrame (const EditorCapture& capture);

    /** Captures the editor, running the message loop between captures, until accept holds for the
        capture or the wait's bound has passed; returns the last capture. */
    EditorCapture captureUntil (EditorWindow& window, const std::function<bool (const EditorCapture&)>& accept);

    /** Captures the editor until what shows of it is a whole frame (see isWholeFrame). */
    EditorCapture captureWholeFrame (EditorWindow& window);
}
