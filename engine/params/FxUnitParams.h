#pragma once

#include "ParamBlock.h"

/** Values of one effect unit. No parameter carries these IDs in this edition and no engine reads them. */
class FxUnitParams : public ParamBlock
{
public:
    void buildParameterIds (int unit);

    std::array<std::atomic<float>, 4> knobs {};
    std::array<std::atomic<bool>, 4> buttons {};
    std::atomic<float> slider { 0.5f };
    std::atomic<int> onOff { 1 }, fxType { 0 };
    std::atomic<bool> resetRequest { false };
};

/** Modulation slots of one effect unit's five knobs. */
class FxUnitModParams : public ParamBlock
{
public:
    FxUnitModParams();
    void buildParameterIds (int unit);

    std::array<ModTarget, 5> targets;
};
