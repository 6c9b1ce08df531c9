/*
 * Paints an icon button from a fill, an icon and an optional frame, with the icon's area supplied
 * by the caller.
 */
#include "SpareIconButton.h"
#include "SpareLookCommon.h"
#include "ui/controls/icons/QvIcons.h"

namespace SpareIconButton
{
    juce::Rectangle<float> iconArea (juce::Rectangle<float> bounds)
    {
        // Both insets come from the height: 40 gives 3.2, then 0.05 of the remaining 33.6, so 4.88
        // a side.
        const auto r1 = bounds.reduced (juce::jmax (1.0f, 0.08f * bounds.getHeight()));
        return r1.reduced (0.05f * r1.getHeight());
    }

    void draw (juce::Graphics& g, juce::Button& button, bool highlighted, const char* icon, juce::Rectangle<float> area)
    {
        g.fillAll (button.findColour (juce::TextButton::buttonColourId));

        g.setColour (SpareLook::textColour (button, SpareLook::isPressed (button)));
        QvIcons::fillIn (g, icon, area);

        if (highlighted)
        {
            g.setColour (juce::Colour (0xffaaaaaa));
            g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
        }
    }
}
