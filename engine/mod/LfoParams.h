#pragma once

#include "../params/ParamBlock.h"

/** Parameter block of one modulation unit's Lfo engine. */
class LfoParams : public ParamBlock
{
public:
    void buildParameterIds (int unit) { juce::ignoreUnused (unit); clearParameterIds(); }
};
