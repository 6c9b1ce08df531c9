#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"
#include "ui/controls/knobs/KnobDecorPaths.h"

/** The small modulation-depth knob looks. The depth is drawn as a pie arc measured from twelve
    o'clock (none at the centre position); the slider's text suffix ("1".."4" or empty) names the
    source. Each is shared: SharedRef<QvCLAF_ModKnob...>. */

/** A small knob with a two-part ring (the delay-mode panels hold it). */
class QvCLAF_ModKnob : public QvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    float ringProportion = 0.78f;

private:
    juce::Path ring;
    KnobDecorPaths decor;
    float frameWidth = 1.0f;
};

/** Like QvCLAF_ModKnob without the ring and with a smaller, brighter value arc. */
class QvCLAF_ModKnob2 : public QvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    float ringProportion = 0.72f;

private:
    juce::Path ring;
    KnobDecorPaths decor;
    float frameWidth = 1.0f;
};

/** The depth knob of a modulation slot: the add icon while no source is assigned, else a disc with
    the depth arc and the source number. */
class QvCLAF_ModKnob3 : public QvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    float ringProportion = 0.78f;   // every draw uses 0.75

private:
    juce::Path ring;
    KnobDecorPaths decor;
    float frameWidth = 1.0f;
};
