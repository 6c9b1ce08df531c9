#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/** The editor's constrainer while its corner resizer is on: the fixed aspect ratio, 380 x 156 at the
    least, and at the most the largest size that fits the display the editor is on (7600 x 3120 on a
    display large enough), looked up again for every size it checks. A drag of the corner that
    changed the size is reported once the button is released: the only size the corner stores.
    Message thread. */
class EditorSizeConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    /** onCornerResized runs after a corner drag that left the editor at another size. */
    EditorSizeConstrainer (juce::Component& editor, std::function<void()> onCornerResized);

    /** Sets the limits for the display the editor is on now. */
    void updateLimits();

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
