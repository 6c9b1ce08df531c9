/*
 * Paints the background, then the cassette icon if the text is exactly "Tape"; the colour is set
 * before the icon is filled.
 */
#include "ui/controls/looks/labels/QvCLAF_IconLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"
#include "ui/controls/icons/QvIcons.h"

using namespace QvLabelLook;

void QvCLAF_IconLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (background (label));
    g.setColour (textColour (label));
    if (label.getText() == "Tape")
        QvIcons::fillIn (g, "tape", insetByOne (label).toFloat());
}
