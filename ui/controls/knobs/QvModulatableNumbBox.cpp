/*
 * Pairs a slider drawn as a number box with two visible modulation slots and binds them to one
 * parameter id and its derived slot ids. The colour setters pass their colours on to the box, the
 * slots or both. calcLayout() splits the width into a box part and a slot column, and resized()
 * places the children from the result.
 */
#include "QvModulatableNumbBox.h"
#include "ui/controls/ParamBinding.h"

QvModulatableNumbBox::QvModulatableNumbBox (juce::String boxName)
    : name (boxName)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&boxLook.get());
    box.setName (name);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // JUCE measures these angles clockwise from the top, so the sweep covers 1.4 pi, or 252
    // degrees, and its middle at 2 pi points straight up.
    box.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setPopupMenuEnabled (true);
    box.setOpaque (true);
    box.setColour (juce::Slider::backgroundColourId, (*palette)[2]);
    box.setColour (juce::Slider::textBoxOutlineColourId, (*palette)[9]);
    box.setColour (juce::Slider::textBoxTextColourId, (*palette)[9]);
    box.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0x50ffffff));

    for (auto& slot : modKnobs)
    {
        addAndMakeVisible (slot);
        slot.setBackgroundColour ((*palette)[8]);
    }
    setOpaque (true);
}

QvModulatableNumbBox::~QvModulatableNumbBox()
{
    attachment.reset();
    box.setLookAndFeel (nullptr);
}

void QvModulatableNumbBox::attachToParameter (juce::AudioProcessorValueTreeState& state, juce::String id)
{
    // Releases the old binding before a new one is tied to the same slider.
    attachment.reset();
    attachment = attachSlider (state, id, box);
    modKnobs[0].attachSourceAndDepth (state, id + "_modsrc1", id + "_moddep1");
    modKnobs[1].attachSourceAndDepth (state, id + "_modsrc2", id + "_moddep2");
}

void QvModulatableNumbBox::setBoxColour (juce::Colour colour)
{
    // The margin painted here, the box and the slots must share one colour, so all of them change
    // together.
    boxColour = colour;
    box.setColour (juce::Slider::backgroundColourId, colour);
    for (auto& slot : modKnobs)
        slot.setBackgroundColour (colour);
    repaint();
}

void QvModulatableNumbBox::setSlotOutlineColour (juce::Colour colour)
{
    for (auto& slot : modKnobs)
        slot.setOutlineColour (colour);
}

void QvModulatableNumbBox::setBoxOutlineColour (juce::Colour colour)
{
    box.setColour (juce::Slider::textBoxOutlineColourId, colour);
}

void QvModulatableNumbBox::paint (juce::Graphics& g)
{
    g.fillAll (boxColour);
}

void QvModulatableNumbBox::calcLayout()
{
    const int W = getWidth(), H = getHeight();
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    // The slot column is taken from the right; the box keeps a small margin all round.
    const int c = juce::jmin (W, juce::jmax ((int) (H * 0.5), (int) (W * 0.3)));
    const int w = W - c;
    // The casts round toward zero. With W 105 and H 70 the column c is 35 and w is 70, giving
    // margins of 3 and 4 and a box of 64 x 62.
    const int dx = -(int) (w * -0.05), dy = -(int) (H * -0.07);
    boxArea = { dx, dy, juce::jmax (0, w - 2 * dx), juce::jmax (0, H - 2 * dy) };

    // In the same example s is 33, left is 71 and the gap is 1, which puts the squares at y 1 and
    // 35.
    const int s = juce::jmax (0, c + 2 * (int) (c * -0.05));
    const int left = w - (int) (c * -0.05);
    const int gap = (int) (s * 0.035);
    const int y = (int) ((H - 2 * s - gap) * 0.5);
    slotAreas.clearQuick();
    slotAreas.add (juce::Rectangle<int> { left, y, s, s }, juce::Rectangle<int> { left, y + s + gap, s, s });
}

void QvModulatableNumbBox::resized()
{
    calcLayout();
    box.setBounds (boxArea);
    for (int i = 0; i < 2; ++i)
        modKnobs[i].setBounds (i < slotAreas.size() ? slotAreas[i] : juce::Rectangle<int>());
}
