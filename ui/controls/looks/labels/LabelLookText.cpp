#include "ui/controls/looks/labels/LabelLookText.h"
#include "ui/controls/looks/QvLookText.h"

void QvLabelLook::drawText (juce::Graphics& g, juce::Label& label, const TextStyle& style)
{
    if (style.fill)
        g.fillAll (background (label));

    g.setColour (textColour (label));
    g.setFont (QvLookText::font (style.role, style.heightFactor * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(),
                      style.alwaysCentred ? juce::Justification::centred : label.getJustificationType(), 1, 0.5f);
}
