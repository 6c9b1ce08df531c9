/*
 * Paints one segment of a joined row or column: the connected edges shape the body, and the
 * enabled, toggle and hover states colour it. The text is then drawn on top, its size depending on
 * the label.
 */
#include "ui/controls/looks/buttons/QvCLAF_TimeRngButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/looks/QvLookText.h"

using namespace QvButtonLook;

void QvCLAF_TimeRngButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                 bool highlighted, bool)
{
    g.fillAll (body (b, false));
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // Too small to hold the inset path, so just the flat background is left.
    if (w - 1.0f <= 0.0f || h - 1.0f <= 0.0f)
        return;

    // A corner is rounded only where neither of its edges joins a neighbouring segment.
    const bool left = b.isConnectedOnLeft(), right = b.isConnectedOnRight();
    const bool top = b.isConnectedOnTop(), bottom = b.isConnectedOnBottom();
    juce::Path path;
    // The half-pixel inset keeps a 1-pixel stroke inside the bounds. A segment connected only on
    // its left has square left corners and round right ones.
    path.addRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 4.0f, 4.0f,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    const bool on = b.getToggleState();
    if (b.isEnabled())
    {
        g.setColour (on ? body (b, true) : body (b, false).darker (1.2f));
        g.fillPath (path);
        if (highlighted)
        {
            // Painted over the first fill: hover darkens an on segment but lightens an off one, as
            // 0.55 darkens less than 1.2.
            g.setColour (on ? body (b, true).darker (0.2f) : body (b, false).darker (0.55f));
            g.fillPath (path);
        }
    }
    else
    {
        // Disabled segments get an outline alone, the same whether on or off.
        g.setColour (body (b, true).darker (0.7f));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}

void QvCLAF_TimeRngButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The pointer is asked directly (not the highlight flag), so a disabled button brightens too.
    const bool useOn = b.getToggleState() && b.isEnabled();
    // A disabled segment uses the off colour even when toggled on.
    g.setColour (useOn ? text (b, true) : text (b, false).brighter (b.isMouseOver() ? 0.3f : 0.0f));

    const auto h = (float) b.getHeight();
    const auto label = b.getButtonText();
    auto font = QvLookText::font ("SemiBold", 0.6f * h);
    if (label == "Vintage" || label == "Modern")
        font = font.withPointHeight (0.43f * h);
    g.setFont (font);
    g.drawFittedText (label, b.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
