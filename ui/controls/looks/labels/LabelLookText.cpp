/*
 * Draws a label's text on one line for the looks that differ only in style, with the font sized
 * from the label's height.
 */
#include "ui/controls/looks/labels/LabelLookText.h"
#include "ui/controls/looks/QvLookText.h"
#include "ui/controls/looks/WholeText.h"

void QvLabelLook::drawText (juce::Graphics& g, juce::Label& label, const TextStyle& style)
{
    if (style.fill)
        g.fillAll (background (label));

    const auto font = QvLookText::font (style.role, style.heightFactor * (float) label.getHeight());
    const auto j = style.alwaysCentred ? juce::Justification::centred : label.getJustificationType();
    g.setColour (textColour (label));
    g.setFont (font);
    // inkLifted gets the same font, justification and 0.5 minimum scale as drawFittedText, so the
    // lift suits the text as drawn.
    g.drawFittedText (label.getText(), WholeText::inkLifted (label, font, label.getText(), label.getLocalBounds(), j, 0.5f,
                                                             style.inkProbe),
                      j, 1, 0.5f);
}
