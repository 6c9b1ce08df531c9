#pragma once

#include <juce_core/juce_core.h>
#include "engine/core/SharedObjectHolder.h"

/** The names of the knobs whose value snaps to the centre; the knob looks also draw a centre marker and
    end labels for them. One shared list: hold a SharedRef<CentreSnapNames>. */
class CentreSnapNames : public juce::StringArray
{
public:
    CentreSnapNames();

    bool isSnapName (const juce::String& name) const { return contains (name); }
};
