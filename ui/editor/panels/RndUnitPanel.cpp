/*
 * Builds one randomiser cell: a caption on top, a dice button below it and a rotary range control
 * at the bottom. The constructor gives the same name to caption and dice button, and a press hands
 * that name to the enclosing editor. The range control stays outside this path and reaches its
 * parameter through an attachment that attachToParameter makes after construction. On a resize,
 * calcLayout fills the stored areas first and the children then take their bounds from them.
 */
#include "RndUnitPanel.h"
#include "ui/controls/ParamBinding.h"
#include "ui/editor/PanelMath.h"
#include "ui/editor/PluginEditor.h"

using namespace PanelMath;

void RndUnitPanel::QvRndRstButton::mouseDown (const juce::MouseEvent&)
{
    const bool right = juce::ModifierKeys::currentModifiers.isRightButtonDown();
    // Looked up on each press, so no pointer to the editor is kept; a panel outside an editor
    // ignores the click.
    if (auto* editor = findParentComponentOfClass<QvtesselAudioProcessorEditor>())
        editor->randomiseGroup (getName(), right);
}

RndUnitPanel::RndUnitPanel (const juce::String& name) : unitName (name)
{
    const auto& p = *palette;
    addAndMakeVisible (nameLabel);
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setLookAndFeel (&labelLook.get());
    nameLabel.setEditable (false, false, false);
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, scaled (p[3], 0.8333333f));
    nameLabel.setColour (juce::Label::backgroundColourId, p[13]);
    nameLabel.setOpaque (true);

    addAndMakeVisible (diceButton);
    diceButton.setLookAndFeel (&diceLook.get());
    diceButton.setTooltip ("Dice: Left click = Randomize, Right click = Clear");
    // This name is the key randomiseGroup receives, not display text: changing it changes which
    // group a press addresses.
    diceButton.setName (name);
    diceButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                  | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    diceButton.setColour (juce::TextButton::buttonOnColourId, lightened (p[3], 0.8333333f));
    diceButton.setColour (juce::TextButton::textColourOnId, scaled (p[6], 0.8f));
    diceButton.setColour (juce::TextButton::buttonColourId, p[13]);
    diceButton.setColour (juce::TextButton::textColourOffId, scaled (p[3], 0.9090909f));
    diceButton.setOpaque (true);

    addAndMakeVisible (rangeBox);
    rangeBox.setLookAndFeel (&rangeLook.get());
    rangeBox.setOpaque (true);
    rangeBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    rangeBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Radians clockwise from the top: 1.3 pi to 2.7 pi, a 252 degree sweep centred on straight up.
    // The last argument stops a drag at either end.
    rangeBox.setRotaryParameters (4.0840702f, 8.4823008f, true);
    rangeBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    rangeBox.setName ("Range");
    rangeBox.setTooltip ("Rand Range: Sets the randomization range, 0 ~ 100%");
    rangeBox.setColour (juce::Slider::backgroundColourId, p[13]);
    rangeBox.setColour (juce::Slider::textBoxOutlineColourId, accentColour);
    rangeBox.setColour (juce::Slider::textBoxTextColourId, scaled (p[3], 0.7692308f));
    rangeBox.setColour (juce::Slider::rotarySliderOutlineColourId, p[3]);

    // An opaque component must cover its whole area itself, which the fill in paint does,
    // including the border and gaps between the children.
    setOpaque (true);
}

RndUnitPanel::~RndUnitPanel()
{
    // The attachment listens to rangeBox, so it goes while the box still exists.
    rangeAttachment.reset();
    nameLabel.setLookAndFeel (nullptr);
    diceButton.setLookAndFeel (nullptr);
    rangeBox.setLookAndFeel (nullptr);
}

void RndUnitPanel::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Assignment alone would build the new attachment while the old one still listened, and
    // setting up the slider could then write into the old parameter.
    rangeAttachment.reset();
    rangeAttachment = attachSlider (state, id, rangeBox);
}

void RndUnitPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    const int c = part (0.26f, h - 2);
    labelArea = { 1, 1, nonNegative (w - 2), nonNegative (c - part (0.1f, c)) };

    // A share of what the caption leaves, not of the full height: at h = 102, c is about 26 and f
    // about 44 of the remaining 74. The range box takes the rest, about 30, so rounding never
    // leaves a stray row above the bottom border.
    const int f = part (0.6f, h - 2 - c);
    diceArea = juce::Rectangle<int> (1, 1 + c, nonNegative (w - 2), nonNegative (f))
                   .reduced (part (0.13f, w - 2), part (0.1f, f));
    diceArea.removeFromTop (juce::jmax (1, part (0.1f, diceArea.getHeight())));

    rangeArea = { 1, 1 + c + f, nonNegative (w - 2), nonNegative (h - 2 - c - f) };
}

void RndUnitPanel::resized()
{
    calcLayout();
    nameLabel.setBounds (labelArea);
    diceButton.setBounds (diceArea);
    rangeBox.setBounds (rangeArea);
}

void RndUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[13]);
}
