#pragma once

#include "../params/ParamBlock.h"

/** A modulation unit's parameter block: IDs are "mod" + unit number + suffix. On top of ParamBlock's
    bindings a unit block may map an incoming value before it is stored (its own store rules) and raise
    change flags after an ID's store. */
class ModUnitParamBlock : public ParamBlock
{
public:
    /** Any thread; never allocates. */
    void storeBinding (int binding, float value) noexcept override
    {
        ParamBlock::storeBinding (binding, mapValue (binding, value));
        afterStore (binding);
    }

    static juce::String unitId (int unitIndex, const char* suffix) { return "mod" + juce::String (unitIndex + 1) + suffix; }

protected:
    /** The value handed to the bound field's store rule. */
    virtual float mapValue (int index, float value) const noexcept { juce::ignoreUnused (index); return value; }
    virtual void afterStore (int index) noexcept { juce::ignoreUnused (index); }

    /** For switches that turn on above 0 (ParamBlock's bool rule turns on above 0.5). */
    static float positiveToSwitch (float value) noexcept { return value > 0.0f ? 1.0f : 0.0f; }
};
