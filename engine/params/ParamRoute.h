#pragma once

#include "ParamBlock.h"

/** Where a parameter's value goes on the audio side, found once from its ID: a binding of a parameter
    block, or the engine's limiter switch. Storing through it looks nothing up. */
struct ParamRoute
{
    ParamBlock* block = nullptr;
    int binding = -1;
    bool limiterSwitch = false;

    bool isEmpty() const noexcept { return block == nullptr && ! limiterSwitch; }
};
