/*
 * Shows the order as tiles and reports it to the owner after a mouse release. The release starts
 * the timer, and the tick reads the toolbar and calls the owner. The owner may answer through
 * setOrderString, which rebuilds the tiles; a rebuild is not itself reported, so the exchange ends
 * there.
 */
#include "FxOrderToolBar.h"
#include "QvTessel_SecOrderPanel.h"

FxOrderToolBar::FxOrderToolBar (QvTessel_SecOrderPanel* ownerToUse, juce::String order)
    : orderText (order), owner (ownerToUse)
{
    addAndMakeVisible (toolbar);

    if (orderText.startsWith ("TB: "))
        orderText = "TB:" + orderText.substring (4);

    toolbar.restoreFromString (itemFactory, orderText);
    // Tiles can be dragged only while the toolbar is in editing mode.
    toolbar.setEditingActive (true);
    toolbar.setVertical (false);
    toolbar.setStyle (juce::Toolbar::textOnly);

    // Every release on the toolbar or any tile (including tiles made later) reaches mouseUp.
    toolbar.addMouseListener (this, true);

    stopTimer();
    setOpaque (true);
    setOrderString (orderText);
}

FxOrderToolBar::~FxOrderToolBar()
{
    stopTimer();
    cancelPendingUpdate();
    toolbar.removeMouseListener (this);
}

void FxOrderToolBar::setOrderString (const juce::String& text)
{
    toolbar.restoreFromString (itemFactory, text);
    // A tick still due would report the new text as if it came from a drag.
    stopTimer();
}

void FxOrderToolBar::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[11]);
}

void FxOrderToolBar::resized()
{
    toolbar.setBounds (getLocalBounds());
}

void FxOrderToolBar::mouseUp (const juce::MouseEvent&)
{
    // Reading waits for the tick so that the toolbar has finished handling the release.
    startTimer (1);
}

void FxOrderToolBar::timerCallback()
{
    stopTimer();
    orderText = toolbar.toString();
    if (owner != nullptr)
        owner->applyOrderString (orderText);
}

void FxOrderToolBar::valueChanged (juce::Value&)
{
    stopTimer();
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

juce::StringArray FxOrderToolBar::getTileLabels() const
{
    juce::StringArray labels;
    for (int i = 0; i < toolbar.getNumItems(); ++i)
        if (auto* item = toolbar.getItemComponent (i))
            labels.add (item->getButtonText());
    return labels;
}
