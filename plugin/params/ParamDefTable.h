#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** Host indexes that code refers to by position: the parameters the randomiser reads and the first
    index the master lock keeps. */
namespace ParamIndex
{
    enum : int
    {
        delayMode = 0,
        delayFeedback = 22,
        delayHighPass = 33,
        delayLowPass = 38,
        ampPan = 48,
        eqOnOff = 53,
        duckerFirst = 84,     // first index the master lock keeps (ducker, master, randomiser ranges)
        rndRangeDelay = 119,
        rndRangeAmp = 120,
        rndRangeEq = 121,
        count = 122
    };
}

/** The definitions of the plug-in's host parameters, in host order: ID, display name (also the
    label), range and default. Filled once by build(); plain data afterwards. */
class ParamDefTable
{
public:
    /** Fills the lists from the definition rows. Allocates; construction time only. */
    void build();

    int size() const noexcept                                         { return ids.size(); }
    const juce::String& getId (int index) const                       { return ids.getReference (index); }
    const juce::String& getName (int index) const                     { return names.getReference (index); }
    const juce::String& getLabel (int index) const                    { return names.getReference (index); }
    juce::NormalisableRange<float> getRange (int index) const         { return ranges[(size_t) index]; }
    float getDefault (int index) const                                { return defaults[(size_t) index]; }
    bool isAutomatable (int index) const                              { return ! nonAutomatable.contains (index); }

    /** The index of an ID, or -1. */
    int indexOf (const juce::String& id) const                        { return ids.indexOf (id); }

private:
    juce::StringArray ids;
    juce::StringArray names;
    std::vector<juce::NormalisableRange<float>> ranges;
    std::vector<float> defaults;
    juce::Array<int> nonAutomatable;
};
