#include "ui/controls/looks/labels/QvCLAF_TimeDispLabel.h"
#include "ui/controls/looks/labels/LabelLookText.h"

void QvCLAF_TimeDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // No fill: the panel behind shows through.
    QvLabelLook::drawText (g, label, { false, "SemiBold", 0.95f, false });
}
