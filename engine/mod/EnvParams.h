#pragma once

#include "../params/ParamBlock.h"

/** Parameter block of one modulation unit's Env engine. */
class EnvParams : public ParamBlock
{
public:
    void buildParameterIds (int unit) { juce::ignoreUnused (unit); clearParameterIds(); }
};
