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

bool dragCorner (EditorWindow& window, juce::Point<int> screenTarget)
{
    xtest::XTestPointer pointer;
    if (! pointer.isAvailable())
        return false;

    auto& editor = window.getEditor();
    const auto before = editor.getLocalBounds();
    // The corner resizer is the editor's bottom-right 18 x 18 pixels; the press lands in its middle, and
    // the pointer goes the rest of the way in a few steps, as a hand moves.
    const auto start = editor.localPointToGlobal (juce::Point<int> (before.getWidth() - 9, before.getHeight() - 9));
    pointer.moveTo (start);
    pointer.press (true);
    for (int step = 1; step <= 8; ++step)
        pointer.moveTo (start + (screenTarget - start) * step / 8);
    pointer.press (false);
    return pumpUntil ([&] { return editor.getLocalBounds() != before; });
}

juce::Image captureWindow (EditorWindow& window)
{
    const auto whole = xcapture::captureWindow (window);
    auto& editor = window.getEditor();
    return whole.isValid() ? whole.getClippedImage (window.getLocalArea (&editor, editor.getLocalBounds())) : whole;
}

bool isWholeFrame (const juce::Image& capture)
{
    if (! capture.isValid())
        return false;
    constexpr juce::uint32 black = 0xff000000u, margin = 0xff202020u;
    for (int y = 0; y < capture.getHeight(); ++y)
        for (int x = 0; x < capture.getWidth(); ++x)
            if (capture.getPixelAt (x, y).getARGB() == black)
                return false;
    for (int y = 0; y < capture.getHeight() / 2; ++y)
        if (capture.getPixelAt (capture.getWidth() - 1, y).getARGB() != margin)
            return false;
    return true;
}

juce::Image captureUntil (EditorWindow& window, const std::function<bool (const juce::Image&)>& accept)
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

juce::Image captureWholeFrame (EditorWindow& window)
{
    return captureUntil (window, isWholeFrame);
}
}
