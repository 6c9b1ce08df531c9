#include "ui/controls/looks/labels/QvCLAF_TooltipLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"
#include "ui/controls/looks/QvLookText.h"

using namespace QvLabelLook;

void QvCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (background (label));
    g.setColour (QvLookText::atAlphaByte (textColour (label), 0xcc));
    g.setFont (QvLookText::pointFont ("Medium", (float) juce::roundToInt (0.8f * (float) label.getHeight())));
    g.drawFittedText (label.getText(), insetByOne (label), label.getJustificationType(), 1, 0.1f);
}

juce::Font QvCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
