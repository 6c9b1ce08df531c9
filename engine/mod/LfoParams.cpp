#include "LfoParams.h"

void LfoParams::buildParameterIds (int unit)
{
    clearParameterIds();
    bindInt (unitId (unit, "_lfo_wave"), wave);
    bindFloat (unitId (unit, "_lfo_rate"), rate);
    bindBool (unitId (unit, "_lfo_sync"), sync);
    bindFloat (unitId (unit, "_lfo_ph"), phase);
    bindBool (unitId (unit, "_lfo_inv"), invert);
    bindFloat (unitId (unit, "_lfo_offst"), offset);
    bindFloat (unitId (unit, "_lfo_jit"), jitter);
    bindBool (unitId (unit, "_lfo_squ"), square);
    bindBool (unitId (unit, "_lfo_sat"), saturate);
    bindFloat (unitId (unit, "_lfo_wid"), width);
    bindFloat (unitId (unit, "_lfo_smth"), smooth);
}

float LfoParams::mapValue (int index, float value) const noexcept
{
    switch (index)
    {
        case iSync: case iInvert: case iSquare: case iSaturate: return positiveToSwitch (value);
        case iOffset: return (value - 0.5f) * 2.0f;
        default: return value;
    }
}

void LfoParams::afterStore (int index) noexcept
{
    if (index == iRate || index == iSync)
        rateChanged.store (true);
}
