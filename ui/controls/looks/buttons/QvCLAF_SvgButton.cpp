/*
 * Paints a rounded toggle whose text acts as a key: it selects an icon or one short caption,
 * coloured by the toggle state.
 */
#include "ui/controls/looks/buttons/QvCLAF_SvgButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/looks/QvLookText.h"
#include "ui/controls/icons/QvIcons.h"

using namespace QvButtonLook;

void QvCLAF_SvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // The rounded body leaves the corners uncovered, so they show the off colour even when the
    // button is on.
    g.fillAll (body (b, false));
    const auto c = body (b, b.getToggleState());
    const auto bounds = b.getLocalBounds().toFloat();
    g.setColour (c);
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (c.darker (0.8f));
    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
}

void QvCLAF_SvgButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    static constexpr struct { const char* text; const char* icon; } icons[] = {
        { "Sync", "metronome" }, { "PingPong", "paddle" }, { "Unlink", "brokenLink" }
    };

    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // A 40 x 30 button gets 6-pixel margins, taken from the width, and a 28 x 18 box.
    const juce::Rectangle<float> r (0.15f * w, 0.15f * w, juce::jmax (0.0f, 0.7f * w), juce::jmax (0.0f, h - 0.3f * w));
    const auto text = b.getButtonText();
    // Qualified because the local string hides the helper of the same name.
    g.setColour (QvButtonLook::text (b, b.getToggleState()));

    for (auto& i : icons)
        if (text == i.text)
            return QvIcons::fillIn (g, i.icon, r);

    if (text == "Inv")
    {
        g.setFont (QvLookText::font ("Bold", 0.9f * r.getHeight()));
        g.drawFittedText ("Inv", r.toNearestInt(), juce::Justification::centred, 1, 0.5f);
    }
    // Any other text draws nothing.
}
