#pragma once

#include "../params/ParamBlock.h"

/** Parameter block of one modulation unit's Sah engine. */
class SahParams : public ParamBlock
{
public:
    void buildParameterIds (int unit) { juce::ignoreUnused (unit); clearParameterIds(); }
};
