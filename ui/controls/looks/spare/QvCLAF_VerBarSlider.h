#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** A vertical bar slider: a round-capped track, the value part in the track colour and a small boxed
    thumb; framed while the pointer is over it. Message thread only. */
class QvCLAF_VerBarSlider : public QvCLAF_Base
{
public:
    QvCLAF_VerBarSlider();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minPos,
                           float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;

    /** A copy of the hover frame. */
    juce::Path getHoverFramePath() const { return hoverFrame; }

    /** The thumb's centre: along the bar for the horizontal styles, up the track for all others. */
    static juce::Point<float> thumbPoint (int x, int y, int width, int height, float sliderPos, juce::Slider::SliderStyle);

private:
    juce::Path hoverFrame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_VerBarSlider)
};
