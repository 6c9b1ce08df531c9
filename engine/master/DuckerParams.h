#pragma once

#include "../params/ParamBlock.h"

/** Ducker parameter block, owned by the main engine. */
class DuckerParams : public ParamBlock
{
public:
    void buildParameterIds() { clearParameterIds(); }
};
