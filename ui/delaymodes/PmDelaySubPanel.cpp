/*
 * Builds the pan and the volume control of a PM delay from one class, with a Shape supplying the
 * proportions and the function that styles the slider. The constructor applies that function and
 * adds the two slots; binding to parameters is a separate, repeatable step. On a resize calcLayout
 * works out the caption, slider and slot rectangles, resized hands them to the children, and paint
 * draws the caption into its own. The two derived classes add just a look and a Shape.
 */
#include "PmDelaySubPanel.h"
#include "ui/controls/ParamBinding.h"

namespace
{
    // The slider set-up both controls share; the pan knob and the fader differ in look, style and colours.
    void setupSubPanelSlider (juce::Component& parent, juce::Slider& slider, juce::LookAndFeel& look,
                              const juce::String& help, juce::Slider::SliderStyle style)
    {
        parent.addAndMakeVisible (slider);
        slider.setName ("Mix/Lev");
        slider.setTooltip (help);
        slider.setLookAndFeel (&look);
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // The angles run clockwise from the top, from 1.2 pi to 2.8 pi: a sweep of 288 degrees
        // with the open part centred at the bottom. They matter to the rotary pan knob and have no
        // effect on the linear fader.
        slider.setRotaryParameters (3.7699111f, 8.7964592f, true);
        slider.setRange (0.0, 1.0, 0.001);
    }

    void setupPanSlider (juce::Component& parent, juce::Slider& slider, juce::LookAndFeel& look, const GuiPalette& pal)
    {
        setupSubPanelSlider (parent, slider, look, "Pan A/B  :  controls the pan position of delay A/B",
                             juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setColour (juce::Slider::backgroundColourId, pal[3]);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, pal[3]);
        slider.setColour (juce::Slider::trackColourId, pal[3].darker (1.5f));
        slider.setColour (juce::Slider::thumbColourId, pal[3].darker (1.5f));
        slider.setColour (juce::Slider::textBoxTextColourId, pal[1]);
    }

    void setupVolSlider (juce::Component& parent, juce::Slider& slider, juce::LookAndFeel& look, const GuiPalette& pal)
    {
        setupSubPanelSlider (parent, slider, look, "Volume A/B  :  set the volume level delay A/B",
                             juce::Slider::LinearVertical);
        slider.setColour (juce::Slider::backgroundColourId, pal[3]);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff080808));
        slider.setColour (juce::Slider::trackColourId, pal[0]);
        slider.setColour (juce::Slider::thumbColourId, pal[0]);
    }

    // Panels keep a reference to their Shape, not a copy, so both live at file scope and outlast
    // the constructor call. The values follow the field order of Shape: the pan caption takes 0.13
    // of the height with 0.4 of itself as the gap below, the volume caption 0.1 with no gap.
    const PmDelaySubPanel::Shape panShape { "Pan A", 0.13f, 0.4f, 0.05f, 0.99f, &setupPanSlider };
    const PmDelaySubPanel::Shape volShape { "Vol A", 0.1f, 0.0f, 0.1f, 0.88f, &setupVolSlider };
}

PmDelaySubPanel::PmDelaySubPanel (juce::LookAndFeel& look, const Shape& s)
    : shape (s), caption (s.caption)
{
    const auto& pal = palette.get();
    shape.setupSlider (*this, slider, look, pal);
    for (auto& slot : modKnobs)
    {
        addAndMakeVisible (slot);
        slot.setBackgroundColour (pal[3]);
        slot.setDepthOutlineColour (pal[24]);
    }
    setOpaque (true);
}

PmDelaySubPanel::~PmDelaySubPanel()
{
    // The attachment refers to the slider, so it goes while the slider is still whole; the slider
    // then lets go of a look it doesn't own.
    attachment.reset();
    slider.setLookAndFeel (nullptr);
}

void PmDelaySubPanel::attachToParameter (juce::AudioProcessorValueTreeState& state, juce::String id)
{
    // Assigning alone would create the new attachment before destroying the old one, and a value
    // set on the slider by the new one could then reach the previous parameter.
    attachment.reset();
    attachment = attachSlider (state, id, slider);
    // Slots are numbered from 1 in the IDs and from 0 in the array: for an id "x", modKnobs[0]
    // gets "x_modsrc1" and "x_moddep1".
    for (int n = 1; n <= 2; ++n)
        modKnobs[n - 1].attachSourceAndDepth (state, id + "_modsrc" + juce::String (n), id + "_moddep" + juce::String (n));
}

void PmDelaySubPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    modKnobRects.clear();

    // Caption on top, the slots (squares of the width less 2) at the bottom, the slider between.
    const int ch = juce::jmin (h, (int) ((float) h * shape.captionHeight));
    captionRect = { 0, 0, w, ch };
    const int g = juce::jmin (h - ch, (int) ((float) ch * shape.gapUnderCaption));
    const int s = juce::jmax (0, w - 2);
    const int t = (int) ((float) s * shape.slotGap);
    const int H2 = h - ch - g;
    // The slider gets what the slots leave, and the jmin stops at height 0 when the panel is too
    // short. With the pan shape, 32 by 210 gives a caption of 27, a gap of 10, slots of 30 and a t
    // of 1, so the slider starts at 37 and is 210 - 27 - 10 - 62 = 111 high.
    sliderRect = { 0, ch + g, w, H2 - juce::jmin (H2, 2 * s + t + 1) };

    const juce::Rectangle<int> first (1, sliderRect.getBottom() + t, s, s);
    modKnobRects.add (first);
    modKnobRects.add ({ 1, first.getBottom() + t, s, s });
}

void PmDelaySubPanel::resized()
{
    calcLayout();
    slider.setBounds (sliderRect);
    // A panel too narrow for the slots adds no rectangle: the slots keep their bounds.
    for (int i = 0; i < juce::jmin (2, modKnobRects.getNumRectangles()); ++i)
        modKnobs[i].setBounds (modKnobRects.getRectangle (i));
}

void PmDelaySubPanel::paint (juce::Graphics& g)
{
    const auto& pal = palette.get();
    // The panel is declared opaque, so it has to fill its whole area itself.
    g.fillAll (pal[3]);
    g.setColour (pal[3].darker (1.1f));
    g.setFont (juce::Font ("SemiBold", (float) captionRect.getHeight() * shape.captionFontHeight, juce::Font::bold));
    // One line only: a long caption is squeezed to as little as 0.3 of its width before it gets
    // shortened.
    g.drawFittedText (caption, captionRect, juce::Justification::centred, 1, 0.3f);
}

// The look can be passed on here because HeldLook is the first base and so is constructed before
// PmDelaySubPanel; it is also destroyed after it, once the slider has dropped the look.
PmDelayPanPanel::PmDelayPanPanel() : PmDelaySubPanel (look.get(), panShape) {}

PmDelayVolPanel::PmDelayVolPanel() : PmDelaySubPanel (look.get(), volShape) {}
