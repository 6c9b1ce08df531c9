/*
 * Paints a flat toggle segment whose fill and text colour both follow the toggle state, with no
 * frame.
 */
#include "ui/controls/looks/buttons/QvCLAF_DelayModeButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/looks/QvLookText.h"

using namespace QvButtonLook;

void QvCLAF_DelayModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    g.fillAll (body (b, b.getToggleState()));
}

void QvCLAF_DelayModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The pointer is asked directly (not the highlight flag), so a disabled button brightens too.
    const bool on = b.getToggleState();
    // Hover brightens the off text alone; an on segment looks the same under the pointer.
    g.setColour (on ? text (b, true) : text (b, false).brighter (b.isMouseOver() ? 0.3f : 0.0f));
    g.setFont (QvLookText::font ("SemiBold", 0.525f * (float) b.getHeight()));
    // The text stays on one line and may be squeezed to 0.3 of its width.
    g.drawFittedText (b.getButtonText(), b.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
