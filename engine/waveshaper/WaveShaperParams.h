#pragma once

#include "../params/ParamBlock.h"

/** The wave shaper's parameter block. It has an ID list but no setter caller, so it keeps its defaults. */
class WaveShaperParams : public ParamBlock
{
public:
    void buildParameterIds() { clearParameterIds(); }
};
