#pragma once

#include "../params/ParamBlock.h"

/** Amp/pan parameter block, owned by the main engine. */
class AmpParams : public ParamBlock
{
public:
    void buildParameterIds() { clearParameterIds(); }
};
