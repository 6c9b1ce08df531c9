#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** The modulatable number box: the slider's name above a framed value box; some names also get a
    fill bar for the value's share. Shared: SharedRef<QvCLAF_NumbBoxSlider>. */
class QvCLAF_NumbBoxSlider : public QvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The value text for a box of this name (percent values floor; the value is taken in single precision). */
    static juce::String valueText (const juce::String& name, double v);
    static bool hasFillBar (const juce::String& name);
};

/** A bare three-digit number box ("007"). Shared: SharedRef<QvCLAF_NumbBoxSlider2>. */
class QvCLAF_NumbBoxSlider2 : public QvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    static juce::String valueText (double v);
};

/** The delay-mode section's mix: a percentage as text only ("050 %"). Shared: SharedRef<QvCLAF_DelayMixSlider>. */
class QvCLAF_DelayMixSlider : public QvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    static juce::String valueText (double v);
};
