/*
 * Paints in two steps that share no state: a flat fill, then a triangle chosen by the toggle
 * state.
 */
#include "QvCLAF_ExpandButton.h"
#include "SpareLookCommon.h"
#include "ui/controls/icons/QvIcons.h"

void QvCLAF_ExpandButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));
}

void QvCLAF_ExpandButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The pointer state is asked of the button itself, as this step ignores the flags it is given.
    g.setColour (SpareLook::textColour (button, button.isMouseOver()));
    QvIcons::fillIn (g, button.getToggleState() ? SpareLook::Icons::rightTriangle : SpareLook::Icons::downTriangle,
                     button.getLocalBounds().reduced (1).toFloat());
}
