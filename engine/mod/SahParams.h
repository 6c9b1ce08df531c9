#pragma once

#include "ModUnitParamBlock.h"

/** Parameter block of one modulation unit's sample-and-hold source. */
class SahParams : public ModUnitParamBlock
{
public:
    enum Index { iSourceWave, iSourceRate, iSourceSync, iSourcePhase, iDestRate, iDestSync, iSmoothing, numIds };

    /** Message thread, once: "modN_sah_srcwave" .. "modN_sah_smth" in Index order for unit N = unit + 1. */
    void buildParameterIds (int unit);

    std::atomic<float> sourceWave { 0.0f }, sourceRate { 0.5f };
    std::atomic<bool> sourceSync { false };
    std::atomic<float> sourcePhase { 0.0f }, destRate { 0.5f };
    std::atomic<bool> destSync { false };
    std::atomic<float> smoothing { 0.0f };

    std::atomic<bool> sourceClockChanged { true }, destClockChanged { true };
    /** Two samples of the last rendered block, for an editor to poll. */
    std::atomic<float> display1 { 0.0f }, display2 { 0.0f };

protected:
    void afterStore (int index) noexcept override
    {
        if (index == iSourceRate || index == iSourceSync)
            sourceClockChanged.store (true);
        else if (index == iDestRate || index == iDestSync)
            destClockChanged.store (true);
    }
};
