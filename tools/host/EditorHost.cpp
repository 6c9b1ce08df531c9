#include "EditorHost.h"
#include "PluginHost.h"
#include "../editorshot/XWindowCapture.h"
#include "../common/XTestPointer.h"
#include <X11/Xlib.h>

namespace qvhost
{
EditorWindow::EditorWindow (juce::AudioProcessorEditor* editor)
    : juce::DocumentWindow ("qvhost", juce::Colours::black, 0, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setContentOwned (editor, true);
    setTopLeftPosition (0, 0);
    setVisible (true);
    toFront (true);
}

juce::AudioProcessorEditor& EditorWindow::getEditor() const
{
    return *dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent());
}

std::unique_ptr<EditorWindow> openEditor (juce::AudioPluginInstance& plugin)
{
    // Without a window manager a window raises harmless X errors (BadAtom); Xlib's default handler
    // would end the program, as nothing here is a JUCE application that installs its own.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    auto* editor = plugin.createEditorIfNeeded();
    if (editor == nullptr)
        return {};
    auto window = std::make_unique<EditorWindow> (editor);
    // The hosted view reports its own size once it is attached to the window; what the window posted
    // as it was shown (the view's scale, its size once more) runs before the editor is handed out.
    pumpUntil ([&] { return editor->getWidth() > 10 && editor->getHeight() > 10; });
    dispatchPendingMessages();
    return window;
}

juce::Rectangle<int> resizeEditor (EditorWindow& window, int width, int height)
{
    auto& editor = window.getEditor();
    // JUCE's hosting puts the size through the view's own check at once and sizes the view, the
    // editor's one child, to what it took: a view that cannot resize keeps its size. The host's window
    // then follows the view.
    editor.setSize (width, height);
    if (auto* view = editor.getChildComponent (0))
        editor.setSize (view->getWidth(), view->getHeight());
    dispatchPendingMessages();
    return editor.getLocalBounds();
}

juce::Result dragCorner (EditorWindow& window, juce::Point<int> screenTarget)
{
    xtest::XTestPointer pointer;
    if (! pointer.isAvailable())
        return juce::Result::fail ("the X server has no test extension");

    auto& editor = window.getEditor();
    const auto before = editor.getLocalBounds();
    // The corner resizer is the editor's bottom-right 18 x 18 pixels; the press lands in its middle, and
    // the pointer goes the rest of the way in a few steps, as a hand moves.
    const auto start = editor.localPointToGlobal (juce::Point<int> (before.getWidth() - 9, before.getHeight() - 9));
    if (! juce::Desktop::getInstance().getDisplays().getTotalBounds (false).contains (start))
        return juce::Result::fail ("the corner resizer lies off screen, where the pointer cannot reach it");

    pointer.moveTo (start);
    pointer.press (true);
    for (int step = 1; step <= 8; ++step)
        pointer.moveTo (start + (screenTarget - start) * step / 8);
    pointer.press (false);
    if (! pumpUntil ([&] { return editor.getLocalBounds() != before; }))
        return juce::Result::fail ("the corner drag changed nothing");
    return juce::Result::ok();
}

juce::String EditorCapture::describeCut() const
{
    struct Edge { const char* name; int missing; };
    const Edge edges[] { { "left", shown.getX() - editor.getX() }, { "top", shown.getY() - editor.getY() },
                         { "right", editor.getRight() - shown.getRight() }, { "bottom", editor.getBottom() - shown.getBottom() } };
    juce::StringArray parts;
    for (const auto& edge : edges)
        if (edge.missing > 0)
            parts.add (juce::String (edge.missing) + " px at the " + edge.name);
    return parts.joinIntoString (", ");
}

EditorCapture captureWindow (EditorWindow& window)
{
    auto& editor = window.getEditor();
    const auto inWindow = window.getLocalArea (&editor, editor.getLocalBounds());
    EditorCapture capture;
    juce::Rectangle<int> shownInWindow;
    capture.image = xcapture::captureArea (window, inWindow, shownInWindow);
    capture.editor = editor.getLocalBounds();
    capture.shown = capture.image.isValid() ? shownInWindow - inWindow.getPosition() : juce::Rectangle<int>();
    return capture;
}

bool isWholeFrame (const EditorCapture& capture)
{
    const auto& image = capture.image;
    if (! image.isValid())
        return false;
    constexpr juce::uint32 black = 0xff000000u, margin = 0xff202020u;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getARGB() == black)
                return false;
    if (capture.shown.getRight() == capture.editor.getRight())
        for (int y = capture.shown.getY(); y < juce::jmin (capture.shown.getBottom(), capture.editor.getHeight() / 2); ++y)
            if (image.getPixelAt (image.getWidth() - 1, y - capture.shown.getY()).getARGB() != margin)
                return false;
    return true;
}

EditorCapture captureUntil (EditorWindow& window, const std::function<bool (const EditorCapture&)>& accept)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitBoundMs;
    for (;;)
    {
        auto capture = captureWindow (window);
        if (accept (capture) || juce::Time::getMillisecondCounter() >= end)
            return capture;
        pumpMessages (10);   // paces the captures; each reads the whole window back
    }
}

EditorCapture captureWholeFrame (EditorWindow& window)
{
    return captureUntil (window, isWholeFrame);
}
}
