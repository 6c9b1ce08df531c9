#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "CentreSnapNames.h"

/** The main knob of a QvModulatableKnob. Knobs named in CentreSnapNames snap to exactly 0.5 when a
    mouse gesture proposes a value strictly between 0.49 and 0.51 (single-precision bounds). It also
    follows the depth values of its two modulation slots and repaints when one changes. */
class FxKnob : public juce::Slider,
               public juce::Value::Listener
{
public:
    FxKnob();

    double snapValue (double attemptedValue, DragMode) override;
    void valueChanged (juce::Value&) override;

    /** The current depth of slot i (0 or 1). */
    double getModDepth (int i) const;

    /** Lets depth value i refer to a slot's depth value object and listens to it. */
    void followModDepth (int i, juce::Value& depthValue);

private:
    SharedRef<CentreSnapNames> centreSnapNames;
    juce::int32 spareInt = 0;
    juce::Value modDepthValues[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxKnob)
};
