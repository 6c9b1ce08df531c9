#pragma once

#include "../params/ParamBlock.h"

/** Equaliser parameter block, owned by the main engine. */
class EqParams : public ParamBlock
{
public:
    void buildParameterIds() { clearParameterIds(); }
};
