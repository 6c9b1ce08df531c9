/*
 * Draws through QvLabelLook::drawText; the last flag overrides the label's own justification.
 */
#include "ui/controls/looks/labels/QvCLAF_PanelLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"

void QvCLAF_PanelLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    QvLabelLook::drawText (g, label, { true, "SemiBold", 0.8f, true });
}
