/*
 * Keeps three copies of the effect order in step: the ProcessOrderState record, the tiles and the
 * procOrder property of the UI tree. A drag arrives in applyOrderString and goes into the tree,
 * whose callback refreshes record and tiles; undo comes back through the same callback. The tree
 * has to outlive the panel, because the destructor still unregisters from it.
 */
#include "QvTessel_SecOrderPanel.h"
#include "OrderText.h"
#include "plugin/params/QvValueTreeHandler.h"
#include "ui/editor/PanelMath.h"

QvTessel_SecOrderPanel::QvTessel_SecOrderPanel (ProcessOrderState* orderToUse, juce::ValueTree* uiStateToUse,
                                                juce::UndoManager* undoManagerToUse)
    : orderToolBar (this, OrderText::limitedForToolbar (orderToUse->getToolbarText())),
      order (orderToUse), uiState (uiStateToUse), undoManager (undoManagerToUse)
{
    addAndMakeVisible (orderToolBar);
    uiState->addListener (this);
    setOpaque (true);
}

QvTessel_SecOrderPanel::~QvTessel_SecOrderPanel()
{
    uiState->removeListener (this);
}

void QvTessel_SecOrderPanel::applyOrderString (juce::String text)
{
    // A release that moved nothing ends here and adds no undo step.
    if (text == uiState->getProperty (StateIds::procOrder).toString())
        return;

    const auto parsed = OrderText::parse (text);
    order->setOrder (parsed.data(), text);
    // A transaction of its own lets each reorder be undone separately.
    undoManager->beginNewTransaction();
    // The tree tells its listeners at once: the record and the tiles follow before this returns.
    uiState->getPropertyAsValue (StateIds::procOrder, undoManager).setValue (text);
}

void QvTessel_SecOrderPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != StateIds::procOrder)
        return;

    const auto value = tree.getProperty (StateIds::procOrder).toString();
    // A text without the prefix, such as the empty one of a removed property, leaves record and
    // tiles as they are.
    if (! value.startsWith (OrderText::prefix))
        return;

    order->setFromToolbarText (value);
    orderToolBar.setOrderString (OrderText::limitedForToolbar (value));
}

void QvTessel_SecOrderPanel::resetProcessOrder()
{
    const int defaultOrder[OrderText::numUnits] = { 0, 1, 2, 3, 4, 5 };
    // Record and tiles are set directly because the tree sends no change when it already holds the
    // default text.
    order->setOrder (defaultOrder, ProcessOrderState::defaultText);
    orderToolBar.setOrderString (ProcessOrderState::defaultText);
    undoManager->beginNewTransaction();
    uiState->setProperty (StateIds::procOrder, ProcessOrderState::defaultText, undoManager);
}

void QvTessel_SecOrderPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    const int dx = juce::jmax (1, PanelMath::part (0.003f, w));
    const int dy = juce::jmax (1, PanelMath::part (0.07f, h));
    // With w = 1 and a margin of 1 the width would come to -1, hence the lower bound.
    toolbarArea = { dx, dy, PanelMath::nonNegative (w - 2 * dx), PanelMath::nonNegative (h - 2 * dy) };
}

void QvTessel_SecOrderPanel::resized()
{
    calcLayout();
    orderToolBar.setBounds (toolbarArea);
}

void QvTessel_SecOrderPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[12]);
}
