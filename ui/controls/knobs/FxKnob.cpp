/*
 * Snaps listed knobs to the centre and follows two modulation depths through juce::Value objects,
 * repainting when one changes.
 */
#include "FxKnob.h"

FxKnob::FxKnob() = default;

double FxKnob::snapValue (double attemptedValue, DragMode)
{
    if (centreSnapNames->isSnapName (getName()) && attemptedValue > (double) 0.49f && attemptedValue < (double) 0.51f)
        return 0.5;
    return attemptedValue;
}

void FxKnob::valueChanged (juce::Value&)
{
    repaint();
}

double FxKnob::getModDepth (int i) const
{
    return juce::isPositiveAndBelow (i, 2) ? (double) modDepthValues[i].getValue() : 0.0;
}

void FxKnob::followModDepth (int i, juce::Value& depthValue)
{
    if (! juce::isPositiveAndBelow (i, 2))
        return;
    // Shares the source of depthValue, so getModDepth reads later changes too.
    modDepthValues[i].referTo (depthValue);
    modDepthValues[i].addListener (this);
}
