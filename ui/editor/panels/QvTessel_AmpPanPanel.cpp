/*
 * Stacks a volume knob above a pan knob under a title, with an edge line on both sides. Index 0 is
 * volume and 1 is pan in the names, the parameter bindings and knobAreas. A resize computes the
 * rectangles and edges first, then places the children; paint reuses the stored edges.
 */
#include "QvTessel_AmpPanPanel.h"
#include "ui/editor/PanelMath.h"

using namespace PanelMath;

QvTessel_AmpPanPanel::QvTessel_AmpPanPanel()
{
    const auto& p = *palette;
    const char* names[] = { "AmpVol", "Pan" };
    for (int i = 0; i < 2; ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.setKnobColour (p[7]);
        knob.getFxKnob().setName (names[i]);
        knob.getFxKnob().setColour (juce::Slider::rotarySliderOutlineColourId, p[20]);
        for (int s = 0; s < 2; ++s)
            knob.getModKnob (s).setDepthOutlineColour (p[25]);
    }
    knobs[0].getFxKnob().setTooltip ("Vol: Sets the amp level");
    knobs[1].getFxKnob().setTooltip ("Pan: Controls the pan position");

    addAndMakeVisible (title);
    title.setText ("AMP", juce::dontSendNotification);
    title.setLookAndFeel (&titleLook.get());
    title.setEditable (false, false, false);
    title.setInterceptsMouseClicks (false, false);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, scaled (p[7], 0.5263158f));
    title.setColour (juce::Label::backgroundColourId, p[7]);

    setOpaque (true);
}

QvTessel_AmpPanPanel::~QvTessel_AmpPanPanel()
{
    title.setLookAndFeel (nullptr);
}

void QvTessel_AmpPanPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    knobs[0].attachToParameter (state, "amp_vol");
    knobs[1].attachToParameter (state, "amp_pan");
}

void QvTessel_AmpPanPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    // Rebuilt from empty on each pass, as both lines depend on the current size.
    edgePath.clear();
    edgePath.addLineSegment ({ 0.0f, 0.0f, 0.0f, (float) h }, 1.0f);
    edgePath.addLineSegment ({ (float) w, 0.0f, (float) w, (float) h }, 1.0f);

    const int k = part (0.115f, w);
    const int innerW = nonNegative (w - 2 * k), innerH = nonNegative (h - 2);
    const int l = part (0.125f, innerH);
    const int t = part (0.19f, l);
    // The title gives up t at its top but still ends at 1 + l: l = 37 and t = 7 give y 8, height
    // 30, bottom 38.
    titleArea = { k, 1 + t, innerW, nonNegative (l - t) };

    const int g = part (0.41f, nonNegative (innerH - l));
    knobAreas.clear();
    // Knob heights come from the space below the title. With l = 37 and g = 107, offsets of 21 and
    // 10 put volume at y 59 and pan at y 176.
    const juce::Rectangle<int> volume (k, 1 + l + part (0.2f, g), innerW, g);
    knobAreas.add (volume);
    knobAreas.add ({ k, volume.getY() + g + part (0.1f, g), innerW, g });
}

void QvTessel_AmpPanPanel::resized()
{
    calcLayout();
    knobs[0].setBounds (entry (knobAreas, 0));
    knobs[1].setBounds (entry (knobAreas, 1));
    title.setBounds (titleArea);
}

void QvTessel_AmpPanPanel::paint (juce::Graphics& g)
{
    const auto& p = *palette;
    g.fillAll (p[7]);
    strokeEdge (g, edgePath, scaled (p[7], 0.7407407f));
}
