/*
 * Paints a framed icon in two steps, where the background step stores the geometry that the text
 * step reads. The background must therefore run first for the same button, or the icon takes the
 * previous button's size.
 */
#include "QvCLAF_MenuIconButton.h"
#include "SpareLookCommon.h"
#include "ui/controls/icons/QvIcons.h"

void QvCLAF_MenuIconButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    bounds = button.getLocalBounds().toFloat();
    frameBounds = bounds;
    // A height of 25 gives an inset of 2; below 12.5 the minimum of 1 applies.
    inner = bounds.reduced (juce::jmax (1.0f, 0.08f * bounds.getHeight()));

    g.fillAll (button.findColour (juce::TextButton::buttonColourId));
    if (highlighted)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (frameBounds, 1.0f);
    }
}

void QvCLAF_MenuIconButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (SpareLook::textColour (button, SpareLook::isPressed (button)));
    QvIcons::fillIn (g, SpareLook::Icons::menuBars, inner.reduced (0.06f * inner.getHeight()));
}
