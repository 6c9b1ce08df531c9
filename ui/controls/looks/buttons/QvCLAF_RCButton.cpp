/*
 * Paints a die on a body that keeps its off colour; a press recolours the icon, and hover adds a
 * frame in the on colour.
 */
#include "ui/controls/looks/buttons/QvCLAF_RCButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/icons/QvIcons.h"

using namespace QvButtonLook;

void QvCLAF_RCButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                            bool highlighted, bool)
{
    g.fillAll (body (b, false));
    if (highlighted)
        outline (g, b, body (b, true), 1.0f);
}

void QvCLAF_RCButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    g.setColour (text (b, isPressed (b)));
    // Margins follow the width on both axes: 40 x 30 gives 2 pixels and a 36 x 26 box.
    QvIcons::fillIn (g, "die", { 0.05f * w, 0.05f * w, juce::jmax (0.0f, 0.9f * w), juce::jmax (0.0f, h - 0.1f * w) });
}
