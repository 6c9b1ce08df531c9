/*
 * Paints a toggle button whose body and text colours follow the toggle state, with a frame derived
 * from the current body colour.
 */
#include "ui/controls/looks/buttons/QvCLAF_LimBypButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/looks/QvLookText.h"

using namespace QvButtonLook;

void QvCLAF_LimBypButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool)
{
    // Laid down first, so a translucent on colour blends with the off colour and not with what
    // lies behind.
    g.fillAll (body (b, false));
    const auto c = body (b, b.getToggleState());
    g.fillAll (c);
    if (highlighted)
        outline (g, b, c.darker (0.5f), 2.0f);
}

void QvCLAF_LimBypButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A height of 22 leaves 20 for the text and a 14-point font.
    const juce::Rectangle<int> r (1, 1, juce::jmax (0, b.getWidth() - 2), juce::jmax (0, b.getHeight() - 2));
    g.setColour (text (b, b.getToggleState()));
    g.setFont (QvLookText::pointFont ("SemiBold", 0.7f * (float) r.getHeight()));
    g.drawFittedText (b.getButtonText(), r, juce::Justification::centred, 1, 0.5f);
}
