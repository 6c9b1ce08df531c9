/*
 * Paints either a single toggle or a two-part switch, depending on whether the button's text is in
 * the pair table. The background step stores bounds, fills the body or its halves and adds the
 * hover tint; the text step then reads bounds to place the words. It must follow the background
 * step for the same button, because the next button overwrites that member.
 */
#include "QvCLAF_SwitchButton.h"
#include "SpareLookCommon.h"

namespace
{
    // "4/1/8/1" shows "16/1" on its right, as the product always has.
    const QvCLAF_SwitchButton::PairText pairTexts[] = {
        { "LP/HP",   "LP",  "HP",   0.93f },
        { "+/-",     "+",   "-",    1.7f },
        { "Sin/Tri", "Sin", "Tri",  0.93f },
        { "1/2",     "1",   "2",    0.93f },
        { "4/1/8/1", "4/1", "16/1", 0.7f },
    };

    const juce::String inactiveText ("----");

    // The placeholder text makes even an enabled button count as inactive.
    bool isActive (const juce::Button& b) { return b.isEnabled() && b.getButtonText() != inactiveText; }
}

// The text must match a table entry exactly. The result points into the static table, so it stays
// valid and needs no release; null means a single toggle.
const QvCLAF_SwitchButton::PairText* QvCLAF_SwitchButton::findPair (const juce::String& text)
{
    for (const auto& p : pairTexts)
        if (text == p.text)
            return &p;
    return nullptr;
}

void QvCLAF_SwitchButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    bounds = button.getLocalBounds().toFloat();
    inner = button.getLocalBounds().reduced (1).toFloat();

    const auto base = button.findColour (juce::TextButton::buttonColourId);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const bool on = button.getToggleState();
    const bool active = isActive (button);
    const bool pair = findPair (button.getButtonText()) != nullptr;

    g.fillAll (base);

    juce::Path body;
    body.addRoundedRectangle (inner, 3.0f);

    if (! active)
    {
        g.setColour (base.darker (0.6f));
        g.fillPath (body);
    }
    else if (pair)
    {
        juce::Path left, right;
        // Only the outer corners are rounded, so the halves meet in a straight edge at w / 2.
        left.addRoundedRectangle (bounds.getX(), bounds.getY(), w / 2, h, 3.0f, 3.0f, true, false, true, false);
        right.addRoundedRectangle (w / 2, bounds.getY(), w / 2, h, 3.0f, 3.0f, false, true, false, true);
        // One half carries the on colour in either state: the left when the toggle is off, the
        // right when it is on.
        g.setColour (on ? base.darker (0.7f) : onColour);
        g.fillPath (left);
        g.setColour (on ? onColour : base.darker (0.7f));
        g.fillPath (right);
    }
    else
    {
        g.setColour (on ? onColour : base.darker (0.7f));
        g.fillPath (body);
    }

    if (highlighted && active)
    {
        // The tint must contrast with what lies below, so an on button is darkened and an off one
        // brightened. A pair shows both colours at once and therefore starts from the base colour
        // in both states.
        const auto c = (on && ! pair) ? onColour : base;
        g.setColour (on ? c.darker (0.9f).withAlpha (0.3f) : c.brighter (0.9f).withAlpha (0.19f));
        g.fillPath (body);
    }
}

void QvCLAF_SwitchButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled button gets no text at all, while an enabled "----" is still written.
    if (! button.isEnabled())
        return;

    const auto text = button.getButtonText();
    const bool on = button.getToggleState();
    // At 100 by 20 the inset is 3 and the area 94 by 14, so a single text gets a font size of
    // 12.74. For a pair this area sets just the font size, 9.8 for "4/1/8/1"; its words are placed
    // in the halves of the full bounds.
    const auto area = bounds.reduced (0.15f * bounds.getHeight()).toNearestInt();

    if (const auto* pair = findPair (text))
    {
        g.setFont (SpareLook::pointFont ("SemiBold", pair->fontScale * (float) area.getHeight()));
        const auto halves = bounds;
        const auto leftHalf = halves.withWidth (bounds.getWidth() / 2).toNearestInt();
        const auto rightHalf = halves.withTrimmedLeft (bounds.getWidth() / 2).toNearestInt();

        // The flags mirror the fill: the left word gets true when the toggle is off, the right
        // word when it is on.
        g.setColour (SpareLook::textColour (button, ! on));
        g.drawFittedText (pair->left, leftHalf, juce::Justification::centred, 1, 0.3f);
        g.setColour (SpareLook::textColour (button, on));
        g.drawFittedText (pair->right, rightHalf, juce::Justification::centred, 1, 0.3f);
        return;
    }

    g.setColour (SpareLook::textColour (button, on && text != inactiveText));
    g.setFont (SpareLook::pointFont ("SemiBold", 0.91f * (float) area.getHeight()));
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}
