/*
 * Picks an icon from the button's text and hands it, with a flattened area, to the icon drawing
 * shared with other buttons.
 */
#include "QvCLAF_ChevronButton.h"
#include "SpareIconButton.h"
#include "SpareLookCommon.h"

juce::Rectangle<float> QvCLAF_ChevronButton::iconArea (juce::Rectangle<float> bounds)
{
    const auto r2 = SpareIconButton::iconArea (bounds);
    // An area 20 high loses 3 at each end and keeps 14.
    return r2.reduced (0.0f, 0.15f * r2.getHeight());
}

void QvCLAF_ChevronButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    SpareIconButton::draw (g, button, highlighted,
                           button.getButtonText() == "<" ? SpareLook::Icons::chevronLeft : SpareLook::Icons::chevronRight,
                           iconArea (button.getLocalBounds().toFloat()));
}
