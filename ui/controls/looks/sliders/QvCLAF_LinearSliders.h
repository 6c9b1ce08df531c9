#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** Linear sliders drawn as a thick rounded track with a round thumb that stops at 7 % and 93 % of the
    length. Sliders named "balance" (and "shuffle", horizontal only) get end labels and a centre mark.
    Each is shared: SharedRef<QvCLAF_HoriSlider>, SharedRef<QvCLAF_VerSlider>. */
class QvCLAF_HoriSlider : public QvCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

private:
    juce::Rectangle<float> bounds;
    float thickness = 0.0f;
    juce::Point<float> trackStart, trackEnd;
};

class QvCLAF_VerSlider : public QvCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

private:
    juce::Rectangle<float> bounds;
    float thickness = 0.0f;
    juce::Point<float> trackStart, trackEnd;
};

namespace LinearSliderDrawing
{
    /** The end labels of a named slider ("balance": "1"/"2", "shuffle": "-"/"+"); empty otherwise. */
    juce::StringArray endLabelsFor (const juce::String& name, bool horizontal);
}
