/*
 * Paints the power icon in the background pass through the shared inset-icon helper.
 */
#include "ui/controls/looks/buttons/QvCLAF_PowerButton2.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"

void QvCLAF_PowerButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool)
{
    QvButtonLook::drawInsetIcon (g, b, "power", juce::Colour (0xffaaaaaa), highlighted);
}

// Empty, so that no text lands on the icon.
void QvCLAF_PowerButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
