/*
 * Draws the whole button in the background pass: the toggle state picks both the padlock and its
 * colour, over a body that keeps the off colour.
 */
#include "ui/controls/looks/buttons/QvCLAF_LockButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/icons/QvIcons.h"

using namespace QvButtonLook;

void QvCLAF_LockButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool)
{
    const bool on = b.getToggleState();
    g.fillAll (body (b, false));
    g.setColour (text (b, on));
    QvIcons::fillIn (g, on ? "padlockClosed" : "padlockOpen", b.getLocalBounds().toFloat());
    if (highlighted)
        outline (g, b, juce::Colour (0xffcccccc), 1.0f);
}

// Left empty, so the button's text is not painted over the padlock.
void QvCLAF_LockButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
