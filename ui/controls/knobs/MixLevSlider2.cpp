/*
 * Combines a vertical slider, a caption and two modulation slots, all bound to one parameter id
 * and the ids derived from it. Values arrive from the parameter state through the attachments, or
 * from the set and reset calls, which write to the controls themselves. On a resize the areas are
 * computed first and the children are then placed from them.
 */
#include "MixLevSlider2.h"
#include "ui/controls/ParamBinding.h"
#include "ui/controls/looks/knobs/KnobDrawing.h"

MixLevSlider2::MixLevSlider2 (juce::String captionText)
{
    addAndMakeVisible (slider);
    slider.setName (captionText);
    slider.setLookAndFeel (&sliderLook.get());
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setColour (juce::Slider::backgroundColourId, (*palette)[16]);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, (*palette)[19]);
    slider.setColour (juce::Slider::textBoxTextColourId, (*palette)[1]);

    for (auto& slot : modKnobs)
    {
        addAndMakeVisible (slot);
        slot.setBackgroundColour ((*palette)[16]);
    }

    addAndMakeVisible (caption);
    caption.setText (captionText, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setFont (KnobDrawing::faceFont ("SemiBold", 11.0f));
    caption.setColour (juce::Label::textColourId, (*palette)[1]);
    caption.setMinimumHorizontalScale (0.5f);
    caption.setInterceptsMouseClicks (false, false);

    // An opaque component must cover its whole area, so paint() has to keep filling all of it.
    setOpaque (true);
}

MixLevSlider2::~MixLevSlider2()
{
    attachment.reset();
    slider.setLookAndFeel (nullptr);
}

void MixLevSlider2::attachToParameter (juce::AudioProcessorValueTreeState& state, juce::String id)
{
    // Dropped first because the assignment below builds the new attachment before it releases the
    // old one; both would otherwise be tied to the slider for a moment.
    attachment.reset();
    attachment = attachSlider (state, id, slider);
    modKnobs[0].attachSourceAndDepth (state, id + "_modsrc1", id + "_moddep1");
    modKnobs[1].attachSourceAndDepth (state, id + "_modsrc2", id + "_moddep2");
}

void MixLevSlider2::setSliderColour (const juce::Colour& colour)
{
    slider.setColour (juce::Slider::trackColourId, colour);
    slider.setColour (juce::Slider::thumbColourId, colour);
}

void MixLevSlider2::setUnitState (double slot2Source, double slot2Depth, double slot1Source, double slot1Depth, double value)
{
    // The slider takes the value at once, while its listeners hear of it later from the message
    // loop.
    slider.setValue (value, juce::sendNotificationAsync);
    modKnobs[0].setDepth ((float) slot1Depth);
    modKnobs[0].setSource (slot1Source);
    modKnobs[1].setDepth ((float) slot2Depth);
    modKnobs[1].setSource (slot2Source);
}

void MixLevSlider2::setTargetValue (float value, int target)
{
    // Targets outside 0..2 are ignored, which also keeps the index inside modKnobs.
    if (target == 0)
        slider.setValue (value, juce::sendNotificationSync);
    else if (target == 1 || target == 2)
        modKnobs[target - 1].setDepth (value);
}

void MixLevSlider2::resetToValue (float value)
{
    slider.setValue (value, juce::sendNotificationSync);
    for (auto& slot : modKnobs)
        slot.clearSlot();
}

void MixLevSlider2::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[16]);
}

void MixLevSlider2::calcLayout()
{
    const int W = getWidth(), H = getHeight();
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();
    sliderArea = localArea;

    // With W 60 and H 210, s starts at 46 and the slider gives up that full strip; the loop then
    // shrinks s to 29, so the two squares leave a gap of 2 between them.
    int s = juce::jmin (H, (int) (H * 0.22));
    sliderArea.removeFromBottom (s);
    while (s > 0 && 2 * s >= W - 1)
        --s;
    slotAreas.clearQuick();
    slotAreas.add (juce::Rectangle<int> { 0, H - s, s, s }, juce::Rectangle<int> { W - s, H - s, s, s });

    sliderArea.removeFromBottom (juce::jmin (sliderArea.getHeight(), (int) (sliderArea.getHeight() * 0.03)));
    labelArea = { 0, 0, W, (int) (H * 0.13) };
    // Only the top edge moves. In the same example the label is 27 high and the slider spans y 28
    // to 160.
    sliderArea.setTop (labelArea.getBottom() + 1);
}

void MixLevSlider2::resized()
{
    calcLayout();
    slider.setBounds (sliderArea);
    for (int i = 0; i < slotAreas.size() && i < 2; ++i)
        modKnobs[i].setBounds (slotAreas[i]);
    caption.setBounds (labelArea);
}
