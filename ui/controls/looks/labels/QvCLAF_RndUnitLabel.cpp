#include "ui/controls/looks/labels/QvCLAF_RndUnitLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"

void QvCLAF_RndUnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The unit names (ALL, DL, AMP, EQ) stand in a row on one baseline: each moves up as far as EQ's Q needs.
    QvLabelLook::drawText (g, label, { true, "SemiBold", 1.1f, true, "Q" });
}
