/*
 * Paints a flat button whose body follows the framework's down flag, while the text colour follows
 * the button's own state.
 */
#include "ui/controls/looks/buttons/QvCLAF_FlatButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/looks/QvLookText.h"

using namespace QvButtonLook;

void QvCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool down)
{
    g.fillAll (body (b, down).darker (highlighted ? 0.3f : 0.0f));
}

void QvCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The margin is truncated to whole pixels: a height of 28 gives d = 2, a text box 24 high and
    // a 16.8-point font.
    const int d = (int) (0.1f * (float) b.getHeight());
    const juce::Rectangle<int> r (d, d, juce::jmax (0, b.getWidth() - 2 * d), juce::jmax (0, b.getHeight() - 2 * d));
    g.setColour (text (b, isPressed (b)));
    g.setFont (QvLookText::pointFont ("SemiBold", 0.7f * (float) r.getHeight()));
    g.drawFittedText (b.getButtonText(), r, juce::Justification::centred, 1, 0.3f);
}
