#include "EditorHost.h"
#include "PluginHost.h"
#include "../editorshot/XWindowCapture.h"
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
    // The hosted view reports its own size once it is attached to the window.
    pumpUntil ([&] { return editor->getWidth() > 10 && editor->getHeight() > 10; });
    return window;
}

juce::Rectangle<int> resizeEditor (EditorWindow& window, int width, int height)
{
    auto& editor = window.getEditor();
    editor.setSize (width, height);
    // Settled when the size stays the same for a while.
    auto last = editor.getBounds();
    for (int stable = 0, waited = 0; stable < 5 && waited < 10000; waited += 20)
    {
        pumpMessages (20);
        stable = editor.getBounds() == last ? stable + 1 : 0;
        last = editor.getBounds();
    }
    return editor.getLocalBounds();
}

juce::Image captureWindow (EditorWindow& window)
{
    const auto whole = xcapture::captureWindow (window);
    auto& editor = window.getEditor();
    return whole.isValid() ? whole.getClippedImage (window.getLocalArea (&editor, editor.getLocalBounds())) : whole;
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (10);
    return condition();
}
}
