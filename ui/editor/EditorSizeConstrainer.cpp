#include "EditorSizeConstrainer.h"
#include "EditorSizeRules.h"

EditorSizeConstrainer::EditorSizeConstrainer (juce::Component& e, std::function<void()> onResized)
    : editor (e), onCornerResized (std::move (onResized))
{
    const auto smallest = EditorSizeRules::smallestSize(), largest = EditorSizeRules::largestSize();
    setSizeLimits (smallest.x, smallest.y, largest.x, largest.y);
    setFixedAspectRatio (EditorSizeRules::aspectRatio);
}

juce::Rectangle<int> EditorSizeConstrainer::displayAreaInEditorUnits() const
{
    const auto onScreen = editor.localAreaToGlobal (editor.getLocalBounds().toFloat());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (onScreen.toNearestInt());
    if (display == nullptr)
        return {};

    // A host that scales the editor shows each of its pixels larger on screen.
    const float scale = editor.getWidth() > 0 ? onScreen.getWidth() / (float) editor.getWidth() : 1.0f;
    return (display->userArea.toFloat() / juce::jmax (scale, 0.01f)).toNearestInt();
}

void EditorSizeConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                         bool isStretchingBottom, bool isStretchingRight)
{
    ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                            isStretchingBottom, isStretchingRight);

    // Both sizes keep the ratio, so one side past the display's largest size means both are.
    const auto largest = EditorSizeRules::largestCornerSize (displayAreaInEditorUnits());
    if (bounds.getHeight() > largest.y || bounds.getWidth() > largest.x)
        bounds.setSize (largest.x, largest.y);

    if (drag.has_value() && bounds.withZeroOrigin() != drag->from)
        drag->moved = true;
}

void EditorSizeConstrainer::resizeStart()
{
    drag = Drag { editor.getLocalBounds() };
}

void EditorSizeConstrainer::resizeEnd()
{
    // A drag out and back stores its size as any other drag: another instance may have stored another
    // one meanwhile.
    const auto ended = std::exchange (drag, std::nullopt);
    if (ended.has_value() && ended->moved && onCornerResized != nullptr)
        onCornerResized();
}
