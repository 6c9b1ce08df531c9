/*
 * Paints the plug icon through the shared inset-icon helper, with a highlight derived from the off
 * body colour.
 */
#include "ui/controls/looks/buttons/QvCLAF_ScButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"

void QvCLAF_ScButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                            bool highlighted, bool)
{
    QvButtonLook::drawInsetIcon (g, b, "plug", QvButtonLook::body (b, false).darker (0.5f), highlighted);
}

// Empty, so that no text covers the icon.
void QvCLAF_ScButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
