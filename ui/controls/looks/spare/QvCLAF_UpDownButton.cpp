/*
 * Fills the button with its off colour and paints the arrow on top; the arrow's colour comes from
 * the button's live mouse-over state, not from the passed flags.
 */
#include "QvCLAF_UpDownButton.h"
#include "SpareLookCommon.h"
#include "ui/controls/icons/QvIcons.h"

void QvCLAF_UpDownButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));
}

void QvCLAF_UpDownButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (SpareLook::textColour (button, button.isMouseOver()));
    QvIcons::fillIn (g, SpareLook::Icons::upDownArrow, button.getLocalBounds().reduced (1).toFloat());
}
