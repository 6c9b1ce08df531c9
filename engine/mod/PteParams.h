#pragma once

#include "../params/ParamBlock.h"
#include <juce_data_structures/juce_data_structures.h>

/** Parameter block of one modulation unit's Pte engine. */
class PteParams : public ParamBlock
{
public:
    void buildParameterIds (int unit) { juce::ignoreUnused (unit); clearParameterIds(); }
    juce::String getTableText() const { return {}; }
    bool setTableText (const juce::String&) { return false; }
    juce::ValueTree tree;
};
