/*
 * Passes the logo's text style to QvLabelLook::drawText, which also fills the background.
 */
#include "ui/controls/looks/labels/QvCLAF_LogoLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"

void QvCLAF_LogoLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    QvLabelLook::drawText (g, label, { true, "Logo", 0.85f, false });
}
