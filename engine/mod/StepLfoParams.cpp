#include "StepLfoParams.h"

StepLfoParams::StepLfoParams()
{
    for (auto& m : rateMultiplier) m.store (1.0f);
    for (auto& o : on) o.store (1.0f);
}

void StepLfoParams::buildParameterIds (int unit)
{
    unitIndex = unit;
    clearParameterIds();
    bindInt (unitId (unit, "_slfo_spd"), speed);
    bindInt (unitId (unit, "_slfo_start"), start);
    bindInt (unitId (unit, "_slfo_size"), size);
    bindInt (unitId (unit, "_slfo_stepratemode"), stepRateMode);
    bindFloat (unitId (unit, "_slfo_swg"), swing);

    auto stepId = [unit] (const char* suffix, int step) { return unitId (unit, suffix) + juce::String (step + 1); };
    for (int k = 0; k < numSteps; ++k) bindInt (stepId ("_slfo_w", k), shape[(size_t) k]);
    for (int k = 0; k < numSteps; ++k) bindFloat (stepId ("_slfo_vl", k), level[(size_t) k]);
    for (int k = 0; k < numSteps; ++k) bindInt (stepId ("_slfo_m1_r", k), rateChoice[(size_t) k]);
    for (int k = 0; k < numSteps; ++k) bindFloat (stepId ("_slfo_m2_r", k), rateMultiplier[(size_t) k]);
    for (int k = 0; k < numSteps; ++k) bindFloat (stepId ("_slfo_on", k), on[(size_t) k]);
}

float StepLfoParams::rateMultiplierFromValue (float v) noexcept
{
    if (v > 0.5f) return (v - 0.5f) * 2.0f * 19.0f + 1.0f;
    if (v < 0.5f) return v * 2.0f * 0.9f + 0.1f;
    return 1.0f;
}

float StepLfoParams::mapValue (int index, float value) const noexcept
{
    if (index >= iRateMultiplier0 && index < iOn0)
        return rateMultiplierFromValue (value);
    return value;
}

void StepLfoParams::afterStore (int index) noexcept
{
    if (index == iSpeed)
        speedChanged.store (true);
    else if (index >= iRateChoice0 && index < iRateMultiplier0)
        ratesChanged.store (true);
}
