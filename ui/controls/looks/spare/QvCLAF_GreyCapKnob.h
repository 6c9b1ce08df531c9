#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"
#include "ui/controls/knobs/CentreSnapNames.h"

/** A knob with an always-grey cap and its caption below; a knob named "Type" shows LP, HP and BP marks
    in place of a caption and has no track. Message thread only. */
class QvCLAF_GreyCapKnob : public QvCLAF_Base
{
public:
    QvCLAF_GreyCapKnob();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float startAngle, float endAngle, juce::Slider&) override;

    /** A copy of the hover frame. */
    juce::Path getHoverFramePath() const { return hoverFrame; }

    struct Geometry { juce::Rectangle<float> captionArea, knobArea; juce::Point<float> centre; float radius = 0, angle = 0; };
    const Geometry& getLastGeometry() const noexcept { return last; }

private:
    SharedRef<CentreSnapNames> centreSnapNames;
    void drawTypeMarks (juce::Graphics&, juce::Slider&, bool active);

    juce::Path hoverFrame;
    juce::Path trackPath;
    Geometry last;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_GreyCapKnob)
};
