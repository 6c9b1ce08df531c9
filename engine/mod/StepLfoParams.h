#pragma once

#include "../params/ParamBlock.h"

/** Parameter block of one modulation unit's StepLfo engine. */
class StepLfoParams : public ParamBlock
{
public:
    void buildParameterIds (int unit) { juce::ignoreUnused (unit); clearParameterIds(); }
};
