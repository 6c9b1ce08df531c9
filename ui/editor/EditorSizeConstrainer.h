#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/** The editor's constrainer while its corner resizer is on: the fixed aspect ratio within 380 x 156 ..
    7600 x 3120, the limits a host's size check reads. The corner goes no further than the largest
    size that fits the display the editor is on, looked up for every size it checks. A corner drag
    that changed the size is reported once the button is released: the only size the corner stores.
    Message thread. */
class EditorSizeConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    /** onCornerResized runs after a corner drag that left the editor at another size. */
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
    juce::Rectangle<int> sizeAtDragStart;

    JUCE_DECLARE_NON_COPYABLE (EditorSizeConstrainer)
};
