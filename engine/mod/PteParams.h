#pragma once

#include "../params/ParamBlock.h"

/** Parameter block of one modulation unit's Pte engine. */
class PteParams : public ParamBlock
{
public:
    void buildParameterIds (int unit) { juce::ignoreUnused (unit); clearParameterIds(); }
};
