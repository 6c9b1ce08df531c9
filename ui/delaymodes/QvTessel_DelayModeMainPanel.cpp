/*
 * Builds the delay-mode section, binds its controls to the plug-in state and keeps the shown tab
 * in step with "delaymode". The constructor sets up the selector, the tab container and the mix
 * controls; attachToParameters must follow before any parameter reaches them. From then on a mode
 * change moves the hidden slider, whose callback calls showMode. A tab click takes the other
 * direction and toggles a segment of the selector.
 */
#include "QvTessel_DelayModeMainPanel.h"
#include "ui/controls/ParamBinding.h"
#include <cmath>

using ModePanelParts::truncMul;

QvTessel_DelayModeMainPanel::QvTessel_DelayModeMainPanel (DelayTempoSource delayTempo)
    : simplePanel (std::move (delayTempo))
{
    const auto& p = palette.get();
    const auto fill = p[3];

    addAndMakeVisible (modeButton);

    // The container does not own the SIMPLE panel; as the first tab it becomes the shown content.
    tabs.addTab ("SIMPLE", fill, &simplePanel, false);
    tabs.setOutline (0);
    addAndMakeVisible (tabs);
    tabs.setOutline (0);
    // The container keeps only a pointer to the look, which lives in the first base and so
    // outlives it.
    tabs.setLookAndFeel (&tabsLook.get());

    tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::frontTextColourId, fill.darker (1.8f));
    tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabTextColourId, fill.withAlpha ((juce::uint8) 0x7f));
    for (int i = 0; i < tabs.getNumTabs(); ++i)
    {
        auto* tabButton = tabs.getTabbedButtonBar().getTabButton (i);
        tabButton->setColour (juce::TextButton::buttonColourId, fill.darker (0.9f));
        // A tab click continues as a click on the mode segment of the same index.
        tabButton->onClick = [this, i]
        {
            modeButton.getSegment (juce::jlimit (0, modeButton.getNumSegments() - 1, i))
                .setToggleState (true, juce::sendNotification);
        };
    }

    addAndMakeVisible (mixLabel);
    mixLabel.setText ("Mix", juce::dontSendNotification);
    mixLabel.setEditable (false, false, false);
    mixLabel.setJustificationType (juce::Justification::centred);
    mixLabel.setOpaque (true);
    mixLabel.setColour (juce::Label::backgroundColourId, fill);
    mixLabel.setColour (juce::Label::textColourId, p[13]);

    addAndMakeVisible (mixSlider);
    mixSlider.setLookAndFeel (&mixSliderLook.get());
    mixSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // JUCE measures these radians clockwise from the top: about 189 to 531 degrees, a sweep of 342
    // that leaves an 18-degree gap centred at the bottom. The last argument stops a drag at either
    // end.
    mixSlider.setRotaryParameters (3.2986722f, 9.2676983f, true);
    mixSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    mixSlider.setColour (juce::Slider::backgroundColourId, fill);
    mixSlider.setColour (juce::Slider::rotarySliderOutlineColourId, p[9].brighter (0.15f));
    mixSlider.setColour (juce::Slider::trackColourId, p[0]);
    mixSlider.setColour (juce::Slider::thumbColourId, p[0]);
    mixSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));

    setOpaque (true);
}

QvTessel_DelayModeMainPanel::~QvTessel_DelayModeMainPanel()
{
    // The attachment goes first, so no parameter change can move the slider and switch tabs during
    // teardown.
    modeAttachment.reset();
    modeSlider.onValueChange = nullptr;
    tabs.setLookAndFeel (nullptr);
    mixSlider.setLookAndFeel (nullptr);
}

void QvTessel_DelayModeMainPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    // The selector is bound before showSelectedMode runs below, because that reads the selector's
    // index.
    modeButton.attachToParameter (state, "delaymode");
    simplePanel.attachToParameters (state);
    groovePanel.attachToParameters (state);
    dualPanel.attachToParameters (state);
    grainPanel.attachToParameters (state);
    pmPanel.attachToParameters (state);

    // Dropping an earlier attachment first keeps two of them from driving the slider at once.
    modeAttachment.reset();
    modeAttachment = attachSlider (state, "delaymode", modeSlider);
    // Set after the attachment exists, so its initial update does not switch the tab.
    modeSlider.onValueChange = [this] { showMode ((int) std::trunc (modeSlider.getValue())); };

    // The slider's initial update ran without a callback, so the starting tab has to be chosen
    // here.
    showSelectedMode();
}

void QvTessel_DelayModeMainPanel::showSelectedMode()
{
    tabs.setCurrentTabIndex (modeButton.getSelectedIndex());
}

void QvTessel_DelayModeMainPanel::showMode (int index)
{
    tabs.setCurrentTabIndex (index);
}

void QvTessel_DelayModeMainPanel::calcLayout()
{
    const int W = getWidth(), H = getHeight();
    localArea = { 0, 0, W, H };
    localAreaF = localArea.toFloat();
    contentArea = { 0, 0, W, H };

    // Two small rectangles in the lower-right corner that no child takes.
    auto corner = localArea.withLeft (truncMul (W, 0.735f)).withTop (H - truncMul (H, 0.078f));
    corner = corner.reduced (truncMul (corner.getWidth(), 0.1f), truncMul (corner.getHeight(), 0.1f));
    // removeFromLeft also shrinks corner, so the order matters: if 140 pixels remain after this
    // call, the next rectangle takes 70 and the last 70 stay free.
    cornerRects[0] = corner.removeFromLeft (truncMul (corner.getWidth(), 0.28f));
    cornerRects[1] = corner.removeFromLeft (corner.getWidth() / 2);

    // Depth 0 leaves the tab buttons no room and gives the content the full container. The test
    // avoids setting it again on each layout.
    if (tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);
}

void QvTessel_DelayModeMainPanel::resized()
{
    calcLayout();
    tabs.setBounds (contentArea);
}

void QvTessel_DelayModeMainPanel::paint (juce::Graphics& g)
{
    // This fill is what shows when no tab is selected.
    g.fillAll (palette.get()[3].darker (1.8f));
}
