/*
 * Fills the bottom strip and places a square icon label with the help line to its right. Both
 * labels use the strip's own fill colour p[5] as background, so they blend into it.
 */
#include "QvTessel_BottomPanel.h"
#include "ui/editor/PanelMath.h"

using namespace PanelMath;

QvTessel_BottomPanel::QvTessel_BottomPanel()
{
    const auto& p = *palette;
    addAndMakeVisible (infoIcon);
    infoIcon.setLookAndFeel (&iconLook.get());
    infoIcon.setColour (juce::Label::backgroundColourId, p[5]);
    infoIcon.setColour (juce::Label::textColourId, p[3]);
    infoIcon.setEditable (false, false, false);
    infoIcon.setOpaque (true);

    addAndMakeVisible (helpLine);
    helpLine.setLookAndFeel (&helpLook.get());
    helpLine.setJustificationType (juce::Justification::centredLeft);
    helpLine.setColour (juce::Label::backgroundColourId, p[5]);
    helpLine.setColour (juce::Label::textColourId, scaled (p[3], 0.952381f));
    helpLine.setOpaque (true);

    setOpaque (true);
}

QvTessel_BottomPanel::~QvTessel_BottomPanel()
{
    // The looks are shared and a component does not own the one it uses, so both labels let go of
    // them here.
    infoIcon.setLookAndFeel (nullptr);
    helpLine.setLookAndFeel (nullptr);
}

void QvTessel_BottomPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    iconArea = juce::Rectangle<int> (0, 0, h, h).reduced (part (0.18f, h));
    // The gap scales with the icon, the width with the panel. For h = 28 and an inset of 5, the
    // icon is 18 wide and ends at 23; a gap of 12 starts the text at 35.
    helpArea = { iconArea.getRight() + part (0.7f, iconArea.getWidth()), iconArea.getY(), part (0.68f, w),
                 iconArea.getHeight() };
}

void QvTessel_BottomPanel::resized()
{
    calcLayout();
    infoIcon.setBounds (iconArea);
    helpLine.setBounds (helpArea);
}

void QvTessel_BottomPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[5]);
}
