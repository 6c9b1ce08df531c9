#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A toolbar whose tiles can only be reordered: a tile dragged out of the strip stays in it and slides
    back to its slot (juce::Toolbar would remove it). Its own drag-and-drop container, so the tiles'
    drags need no outer one. Message thread only. */
class QvDraggableToolbar : public juce::Toolbar
{
public:
    QvDraggableToolbar() = default;

    void itemDragExit (const SourceDetails&) override { updateAllItemPositions (true); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvDraggableToolbar)
};
