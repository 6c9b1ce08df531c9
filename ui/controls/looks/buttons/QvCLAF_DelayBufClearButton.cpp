/*
 * Fills the button with its off colour and lays an eraser on top; hover adds a darker frame, and a
 * press changes just the icon's colour.
 */
#include "ui/controls/looks/buttons/QvCLAF_DelayBufClearButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/icons/QvIcons.h"

using namespace QvButtonLook;

void QvCLAF_DelayBufClearButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                       bool highlighted, bool)
{
    g.fillAll (body (b, false));
    if (highlighted)
        outline (g, b, body (b, false).darker (0.7f), 1.0f);
}

void QvCLAF_DelayBufClearButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    g.setColour (text (b, isPressed (b)));
    // Both margins come from the width: 40 x 30 gives 4 pixels all round and a 32 x 22 icon box.
    QvIcons::fillIn (g, "eraser", { 0.1f * w, 0.1f * w, juce::jmax (0.0f, 0.8f * w), juce::jmax (0.0f, h - 0.2f * w) });
}
