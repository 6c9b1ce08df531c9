#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"
#include "ui/controls/knobs/CentreSnapNames.h"
#include "ui/controls/knobs/KnobDecorPaths.h"

/** A flat pan knob: an arc track, a value arc from the centre and a pointer; no body, no text.
    Shared: SharedRef<QvCLAF_FlatPanKnob>. */
class QvCLAF_FlatPanKnob : public QvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The centre-zero value arc's angles for pos (empty range within 0.48..0.52). */
    static juce::Range<float> centreZeroArc (float pos, float angle);

protected:
    SharedRef<CentreSnapNames> snapNames;
    juce::Path track;
    KnobDecorPaths decor;

    // Scratch geometry of the last draw.
    juce::Rectangle<float> knobSquare;
    juce::Point<float> centre;
    float radius = 0.0f, strokeWidth = 1.0f;
};
