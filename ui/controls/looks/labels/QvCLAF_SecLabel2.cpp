/*
 * Draws through QvLabelLook::drawText, with background fill and forced centring.
 */
#include "ui/controls/looks/labels/QvCLAF_SecLabel2.h"
#include "ui/controls/looks/labels/LabelLookText.h"

void QvCLAF_SecLabel2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    QvLabelLook::drawText (g, label, { true, "SemiBold", 0.8f, true });
}
