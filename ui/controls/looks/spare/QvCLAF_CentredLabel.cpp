/*
 * Paints the background, then one line of text at 1.05 of the label's height, squeezed to no less
 * than half its width to fit.
 */
#include "QvCLAF_CentredLabel.h"
#include "SpareLookCommon.h"

void QvCLAF_CentredLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setFont (SpareLook::font ("SemiBold", 1.05f * (float) label.getHeight()));
    g.setColour (label.findColour (juce::Label::textColourId).withAlpha (label.isEnabled() ? 1.0f : 0.35f));
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
