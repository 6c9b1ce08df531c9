#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <optional>

/** The editor's constrainer while its corner resizer is on: the fixed aspect ratio within 380 x 156 ..
    7600 x 3120, the limits a host's size check reads. The corner goes no further than the largest
    size that fits the display the editor is on, looked up for every size it checks. A corner drag
    that moved the size is reported once the button is released, also when it ends at the size it
    started from: the only size the corner stores. Message thread. */
class EditorSizeConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    /** onCornerResized runs at the end of a corner drag that moved the editor's size, wherever it
        ends; a press that moves nothing reports nothing. */
    EditorSizeConstrainer (juce::Component& editor, std::function<void()> onCornerResized);

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
    void resizeStart() override;
    void resizeEnd() override;

private:
    juce::Rectangle<int> displayAreaInEditorUnits() const;

    juce::Component& editor;
    std::function<void()> onCornerResized;
    /** A corner drag under way: the size it started from, and whether a size it checked differed. */
    struct Drag
    {
        juce::Rectangle<int> from;
        bool moved = false;
    };
    std::optional<Drag> drag;

    JUCE_DECLARE_NON_COPYABLE (EditorSizeConstrainer)
};
