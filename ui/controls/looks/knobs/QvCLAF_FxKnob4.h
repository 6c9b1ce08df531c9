#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"
#include "ui/controls/knobs/CentreSnapNames.h"
#include "ui/controls/knobs/KnobDecorPaths.h"
#include <juce_dsp/juce_dsp.h>

/** The main knob: outline arc, dark body with a gradient cap, a light pointer, the caption below and,
    for centre-snapping names, a centre marker and end labels. A knob named "----" or disabled is drawn
    inactive (no cap, no pointer, faded caption). Shared: SharedRef<QvCLAF_FxKnob4>. */
class QvCLAF_FxKnob4 : public QvCLAF_Base
{
public:
    QvCLAF_FxKnob4();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    struct EndLabels
    {
        juce::String left, right;
        float heightFactor = 0.0f;   // of the label row's height; 0: no labels
    };

    /** The caption under the knob: the name, with a few internal names shown shorter. */
    static juce::String captionFor (const juce::String& name);
    /** The filter mix text of the knob named "Type" at value v ("LP 50|BP 50"). */
    static juce::String typeText (double v);
    /** The end labels of a centre-snapping knob. */
    static EndLabels endLabelsFor (const juce::String& name);

    /** The knob circle of a W x H knob: centre and radius (shared with the ringed variants). */
    static void knobCircle (int W, int H, juce::Point<float>& centre, float& radius, juce::Rectangle<float>& knobArea);

protected:
    SharedRef<CentreSnapNames> snapNames;
    juce::Range<double> outlineArcInPi { 1.2, 2.8 };
    KnobDecorPaths decor;
    juce::dsp::LookupTableTransform<double> squareTable { [] (double x) { return x * x; }, 0.0, 1.0, 128 };

private:
    // Scratch geometry of the last draw.
    juce::Rectangle<float> knobArea, textArea;
    juce::Point<float> centre;
    float radius = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_FxKnob4)
};
