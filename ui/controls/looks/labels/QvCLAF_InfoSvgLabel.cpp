/*
 * Paints the background, then fills the information icon in the label's text colour at alpha 0xcc
 * (80 percent), whatever the text says.
 */
#include "ui/controls/looks/labels/QvCLAF_InfoSvgLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"
#include "ui/controls/looks/QvLookText.h"
#include "ui/controls/icons/QvIcons.h"

using namespace QvLabelLook;

void QvCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (background (label));
    g.setColour (QvLookText::atAlphaByte (textColour (label), 0xcc));
    QvIcons::fillIn (g, "info", insetByOne (label).toFloat());
}
