/*
 * Draws a plain filled rectangle with an edge; resized stores the bounds that paint outlines.
 */
#include "QvTessel_BypassPanel.h"

QvTessel_BypassPanel::QvTessel_BypassPanel()
{
    // JUCE paints nothing behind an opaque component, so paint must cover all of it.
    setOpaque (true);
}

void QvTessel_BypassPanel::calcLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();
}

void QvTessel_BypassPanel::resized()
{
    calcLayout();
}

void QvTessel_BypassPanel::paint (juce::Graphics& g)
{
    const auto fill = palette.get()[0];
    g.fillAll (fill);
    g.setColour (fill.darker (0.8f));
    g.drawRect (localArea, 1);
}
