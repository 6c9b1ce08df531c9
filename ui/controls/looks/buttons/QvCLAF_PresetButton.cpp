/*
 * Paints a momentary button whose body and text colours follow the press, then draws either an
 * icon or the text itself, depending on what the text says.
 */
#include "ui/controls/looks/buttons/QvCLAF_PresetButton.h"
#include "ui/controls/looks/buttons/ButtonLookState.h"
#include "ui/controls/looks/QvLookText.h"
#include "ui/controls/icons/QvIcons.h"

using namespace QvButtonLook;

void QvCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool)
{
    g.fillAll (body (b, isPressed (b)));
    if (highlighted)
        outline (g, b, body (b, true), 1.0f);
}

void QvCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The texts shown as icons, each with its top and bottom margin as a share of the height.
    static constexpr struct { const char* text; const char* icon; float margin; } icons[] = {
        { "<", "chevronLeft", 0.25f }, { ">", "chevronRight", 0.25f }, { "Menu", "menuBars", 0.25f },
        { "Undo", "undo", 0.15f },     { "Redo", "redo", 0.15f }
    };

    const int w = b.getWidth(), h = b.getHeight();
    g.setFont (QvLookText::pointFont ("SemiBold", 0.75f * (float) h));
    g.setColour (text (b, isPressed (b)));

    // The match is exact and case-sensitive, so a renamed or translated button falls through to
    // plain text.
    const auto label = b.getButtonText();
    for (auto& i : icons)
    {
        if (label == i.text)
        {
            // At a height of 30, a margin of 0.25 gives t = 7 and an icon 16 high; 0.15 gives 4
            // and 22. Returning here skips the text below.
            const int t = (int) (i.margin * (float) h);
            return QvIcons::fillIn (g, i.icon, juce::Rectangle<int> (0, t, w, juce::jmax (0, h - 2 * t)).toFloat());
        }
    }

    g.drawFittedText (label, b.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
