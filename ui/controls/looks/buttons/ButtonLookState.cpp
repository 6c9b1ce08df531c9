/*
 * Draws a button as a plain body with an inset icon coloured by its toggle state, plus an outline
 * on request.
 */
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/icons/QvIcons.h"

void QvButtonLook::drawInsetIcon (juce::Graphics& g, const juce::Button& b, const char* iconName,
                                  juce::Colour highlightColour, bool highlighted)
{
    g.fillAll (body (b, false));

    const auto bounds = b.getLocalBounds().toFloat();
    // A button 50 high gets a 4 pixel inset; below 12.5 the 1 pixel minimum applies.
    const auto d = juce::jmax (1.0f, 0.08f * bounds.getHeight());
    const auto r1 = bounds.reduced (d);
    const auto r2 = r1.reduced (0.01f * r1.getHeight());

    g.setColour (text (b, b.getToggleState()));
    QvIcons::fillIn (g, iconName, r2);

    if (highlighted)
        outline (g, b, highlightColour, 1.0f);
}
