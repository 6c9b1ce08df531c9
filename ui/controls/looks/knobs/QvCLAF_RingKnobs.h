#pragma once

#include "QvCLAF_FxKnob4.h"
#include "ui/controls/looks/sliders/QvCLAF_FlatPanKnob.h"

/** Alternative knob drawings that also show the two modulation depths of an FxKnob as rings around
    the pointer, and a flat knob with a caption. No control installs them yet; they are complete
    looks for a later panel. Each is shared: SharedRef<...>. */

/** QvCLAF_FxKnob4 with a two-band track and the modulation rings instead of the thin outline. */
class QvCLAF_RingKnob : public QvCLAF_FxKnob4
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The shaped depth: sign(m) * m^2 from the look's table (|m| limited to 1). */
    double shapedDepth (double m) const;

    /** Draws slot k's ring (k 0: radius 0.78 r, 1: 0.95 r) from angle over 1.6 pi x the shaped depth,
        its end kept within the knob's travel. Draws nothing for a slider that is no FxKnob. */
    void drawModRings (juce::Graphics&, juce::Slider&, juce::Point<float> centre, float r, float angle,
                       float strokeWidth, juce::Colour slot1, juce::Colour slot2) const;

    /** The ring's end angle for a shaped depth (pi units kept within 1.2..2.8). */
    static float ringEnd (float angle, double shaped);

protected:
    juce::Path outerTrack, innerTrack;
};

/** A grey variant: a fixed grey body and cap, a white pointer, smaller captions and, for "Type", the
    labels LP, BP and HP. Centre-snapping names show a value arc from the centre instead of rings. */
class QvCLAF_GreyRingKnob : public QvCLAF_RingKnob
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

/** QvCLAF_FlatPanKnob with a faint track, a value arc by name, a shorter pointer, a caption and end labels. */
class QvCLAF_FlatCaptionKnob : public QvCLAF_FlatPanKnob
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
