#include "ui/controls/looks/labels/QvCLAF_TooltipLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"
#include "ui/controls/looks/QvLookText.h"
#include "ui/controls/looks/WholeText.h"

using namespace QvLabelLook;

void QvCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (background (label));
    g.setColour (QvLookText::atAlphaByte (textColour (label), 0xcc));
    const auto font = QvLookText::pointFont ("Medium", (float) juce::roundToInt (0.8f * (float) label.getHeight()));
    g.setFont (font);
    // Every help text keeps one baseline: the line moves up as the deepest glyphs of any of them need.
    g.drawFittedText (label.getText(), WholeText::inkLifted (label, font, label.getText(), insetByOne (label),
                                                             label.getJustificationType(), 0.1f, "gjpqy(),/"),
                      label.getJustificationType(), 1, 0.1f);
}

juce::Font QvCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
