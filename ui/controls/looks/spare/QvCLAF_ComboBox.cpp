/*
 * Lays out the text label and paints a combo box whose arrows follow the button rectangle passed
 * in, while the label's width comes from the box alone.
 */
#include "QvCLAF_ComboBox.h"
#include "SpareLookCommon.h"

void QvCLAF_ComboBox::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int w = box.getWidth();
    // A box 100 wide gives a label from x 2 to 77, leaving 23 pixels on the right for the arrows.
    label.setBounds (2, 0, w - juce::roundToInt (0.25f * (float) w), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.1f);
}

juce::Font QvCLAF_ComboBox::getComboBoxFont (juce::ComboBox& box)
{
    // Rounded to a whole size: a height of 24 gives 14.4, so 14.
    return SpareLook::pointFont ("SemiBold", (float) juce::roundToInt (0.6f * (float) box.getHeight()));
}

juce::Path QvCLAF_ComboBox::arrowsFor (juce::Rectangle<float> b)
{
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    juce::Path p;
    // The two bases sit at 0.45 and 0.55 of the height, which leaves a tenth between the arrows.
    p.addTriangle (x + 0.5f * w, y + 0.25f * h, x + 0.67f * w, y + 0.45f * h, x + 0.33f * w, y + 0.45f * h);
    p.addTriangle (x + 0.5f * w, y + 0.75f * h, x + 0.67f * w, y + 0.55f * h, x + 0.33f * w, y + 0.55f * h);
    return p;
}

void QvCLAF_ComboBox::drawComboBox (juce::Graphics& g, int, int, bool, int buttonX, int buttonY, int buttonW, int buttonH,
                                    juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrowsFor ({ (float) buttonX, (float) buttonY, (float) buttonW, (float) buttonH }));
}
