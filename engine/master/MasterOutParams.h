#pragma once

#include "../params/ParamBlock.h"

/** Master-section parameter block, owned by the main engine. */
class MasterOutParams : public ParamBlock
{
public:
    void buildParameterIds() { clearParameterIds(); }
};
