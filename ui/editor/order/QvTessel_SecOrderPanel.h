#pragma once

#include "ui/controls/QvTessel_GuiBase.h"
#include "FxOrderToolBar.h"

class ProcessOrderState;

/** The effect-order section: keeps the toolbar's tiles, the "uistate" property "procorder" and the
    processor's order record in agreement. A reorder in the toolbar becomes one undoable change of
    "procorder"; every change of "procorder" (state loads, undo, redo) moves record and tiles; the main
    menu's "Initialize" resets the order. The three pointers must outlive the section. Message thread only. */
class QvTessel_SecOrderPanel : public QvTessel_GuiBase,
                               public juce::ValueTree::Listener
{
public:
    QvTessel_SecOrderPanel (ProcessOrderState* order, juce::ValueTree* uiState, juce::UndoManager* undoManager);
    ~QvTessel_SecOrderPanel() override;

    /** The toolbar's report of a new order: one undoable change of "procorder", unless it already holds
        the text. */
    virtual void applyOrderString (juce::String text);
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    /** Back to "TB:1 2 3 4 5 6": record and tiles at once, "procorder" undoably (no change recorded
        when it holds that text already). */
    void resetProcessOrder();

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    FxOrderToolBar& getOrderToolBar() noexcept          { return orderToolBar; }
    juce::Rectangle<int> getToolbarArea() const noexcept { return toolbarArea; }

private:
    juce::Rectangle<int> toolbarArea;
    FxOrderToolBar orderToolBar;
    ProcessOrderState* order;
    juce::ValueTree* uiState;
    juce::UndoManager* undoManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_SecOrderPanel)
};
