#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"
#include "ui/controls/knobs/CentreSnapNames.h"

/** A knob with its caption above it, a split track and a value arc drawn from the centre for every
    name; the grey cap and pointer show only while it is active. Message thread only. */
class QvCLAF_TopCaptionKnob : public QvCLAF_Base
{
public:
    QvCLAF_TopCaptionKnob();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float startAngle, float endAngle, juce::Slider&) override;

    /** A copy of the hover frame. */
    juce::Path getHoverFramePath() const { return hoverFrame; }

    /** Geometry of the last draw. */
    struct Geometry { juce::Rectangle<float> captionArea, knobArea; juce::Point<float> centre; float radius = 0, angle = 0; };
    const Geometry& getLastGeometry() const noexcept { return last; }

private:
    SharedRef<CentreSnapNames> centreSnapNames;
    juce::Path hoverFrame;
    juce::Path trackPath;
    Geometry last;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_TopCaptionKnob)
};
