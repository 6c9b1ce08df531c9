#include "ui/controls/looks/labels/QvCLAF_RndUnitLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"

void QvCLAF_RndUnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    QvLabelLook::drawText (g, label, { true, "SemiBold", 1.1f, true });
}
