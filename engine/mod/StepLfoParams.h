#pragma once

#include "ModUnitParamBlock.h"
#include <array>

/** Parameter block of one modulation unit's 16-step LFO. */
class StepLfoParams : public ModUnitParamBlock
{
public:
    static constexpr int numSteps = 16;

    /** ID list layout: five unit values, then five per-step groups of 16. */
    enum Index { iSpeed, iStart, iSize, iStepRateMode, iSwing, iShape0 = 5, iLevel0 = 21, iRateChoice0 = 37,
                 iRateMultiplier0 = 53, iOn0 = 69, numIds = 85 };

    /** Message thread, once: the 85 IDs for unit N = unit + 1 ("modN_slfo_spd" .. "modN_slfo_on16"). */
    void buildParameterIds (int unit);

    /** The multiplier a raw 0..1 value stands for: 0.1 at 0, 1 at 0.5, 20 at 1. */
    static float rateMultiplierFromValue (float value) noexcept;

    int unitIndex = 0;
    std::array<std::atomic<int>, numSteps> shape {};           // 0..12
    std::array<std::atomic<float>, numSteps> level {};
    std::array<std::atomic<int>, numSteps> rateChoice {};      // 0 = the base rate, 1..25 the rate-choice table
    std::array<std::atomic<float>, numSteps> rateMultiplier;   // 0.1..20
    std::array<std::atomic<float>, numSteps> on;               // a step sounds while on > 0
    std::array<std::atomic<float>, numSteps> stepRate {};      // Hz, written by the engine from rateChoice
    std::atomic<int> stepRateMode { 0 };
    std::atomic<int> speed { 9 }, start { 0 }, size { 15 };    // size = steps - 1
    std::atomic<float> swing { 0.5f };

    std::atomic<bool> speedChanged { true }, ratesChanged { true };
    /** The step the engine played last, for an editor to poll. */
    std::atomic<int> display { 0 };

    StepLfoParams();

protected:
    float mapValue (int index, float value) const noexcept override;
    void afterStore (int index) noexcept override;
};
