/*
 * Turns the button's text into a choice of icon and leaves the painting to the shared icon
 * drawing.
 */
#include "QvCLAF_DieEraserButton.h"
#include "SpareIconButton.h"
#include "SpareLookCommon.h"

juce::Rectangle<float> QvCLAF_DieEraserButton::iconArea (juce::Rectangle<float> bounds)
{
    // Position and size round separately: x 2.6 and width 14.4 become 3 and 14.
    return SpareIconButton::iconArea (bounds).toNearestInt().toFloat();
}

void QvCLAF_DieEraserButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    SpareIconButton::draw (g, button, highlighted,
                           button.getButtonText() == "R" ? SpareLook::Icons::die : SpareLook::Icons::eraser,
                           iconArea (bounds));
}
