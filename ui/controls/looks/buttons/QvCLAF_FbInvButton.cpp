/*
 * Paints a rounded frame and a fixed caption; the toggle state picks the frame and text colours
 * and adds a translucent fill.
 */
#include "ui/controls/looks/buttons/QvCLAF_FbInvButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/looks/QvLookText.h"

using namespace QvButtonLook;

void QvCLAF_FbInvButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const bool on = b.getToggleState();
    g.fillAll (body (b, false));

    // Inset by a pixel, so the 1-pixel stroke, centred on this edge, is not cut off at the bounds;
    // tiny buttons clamp to zero size.
    const juce::Rectangle<float> r (1.0f, 1.0f, juce::jmax (0.0f, (float) b.getWidth() - 2.0f),
                                    juce::jmax (0.0f, (float) b.getHeight() - 2.0f));
    g.setColour (on ? body (b, true) : text (b, false));
    g.drawRoundedRectangle (r, 2.0f, 1.0f);

    if (on)
    {
        // Filled after the frame, so the tint also covers the inner half of its line.
        g.setColour (QvLookText::atAlphaByte (text (b, true), 0x19));
        g.fillRoundedRectangle (r, 2.0f);
    }
}

void QvCLAF_FbInvButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // Always "Inv": the button's own text is not shown.
    g.setColour (text (b, b.getToggleState()));
    g.setFont (QvLookText::font ("SemiBold", 0.75f * (float) b.getHeight()));
    g.drawFittedText ("Inv", b.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
