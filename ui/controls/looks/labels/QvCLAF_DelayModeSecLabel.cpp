/*
 * Leaves the drawing to QvLabelLook::drawText, with the background painted first.
 */
#include "ui/controls/looks/labels/QvCLAF_DelayModeSecLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"

void QvCLAF_DelayModeSecLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    QvLabelLook::drawText (g, label, { true, "Bold", 0.95f, false });
}
