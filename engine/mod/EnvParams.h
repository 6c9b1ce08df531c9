#pragma once

#include "ModUnitParamBlock.h"

/** Parameter block of one modulation unit's envelope follower. */
class EnvParams : public ModUnitParamBlock
{
public:
    enum Index { iHighPass, iLowPass, iAttack, iRelease, iGain, iSmoothing, iAmount, iDelay, iInvert, iSideChain, numIds };

    /** Message thread, once: "modN_env_hp" .. "modN_env_sc" in Index order for unit N = unit + 1. */
    void buildParameterIds (int unit);

    std::atomic<float> highPass { 0.0f }, lowPass { 1.0f }, attack { 0.5f }, release { 0.5f }, gain { 0.0f };
    std::atomic<bool> invert { false }, sideChain { false };
    std::atomic<float> amount { 1.0f }, delay { 0.0f }, smoothing { 0.0f };
    std::atomic<bool> changed { true };

    /** The largest output of the last rendered block, for an editor to poll. */
    std::atomic<float> levelDisplay { 0.0f };

protected:
    float mapValue (int index, float value) const noexcept override
    {
        return index == iInvert || index == iSideChain ? positiveToSwitch (value) : value;
    }

    void afterStore (int) noexcept override { changed.store (true); }
};
