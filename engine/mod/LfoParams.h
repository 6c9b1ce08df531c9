#pragma once

#include "ModUnitParamBlock.h"

/** Parameter block of one modulation unit's LFO, read by its engine once per block. */
class LfoParams : public ModUnitParamBlock
{
public:
    enum Index { iWave, iRate, iSync, iPhase, iInvert, iOffset, iJitter, iSquare, iSaturate, iWidth, iSmooth, numIds };

    /** Message thread, once: the eleven IDs "modN_lfo_wave" .. "modN_lfo_smth" for unit N = unit + 1. */
    void buildParameterIds (int unit);

    std::atomic<int> wave { 0 };
    std::atomic<float> rate { 0.5f };        // 0..1: 0.01..20 Hz, or a tempo-sync selection
    std::atomic<bool> sync { false };
    std::atomic<float> phase { 0.0f };
    std::atomic<bool> invert { false };
    std::atomic<float> offset { 0.0f };      // stored as (value - 0.5) * 2
    std::atomic<float> jitter { 0.0f };
    std::atomic<bool> square { false }, saturate { false };
    std::atomic<float> width { 0.0f }, smooth { 0.0f };

    std::atomic<bool> rateChanged { true };
    /** The engine's phase after its last rendered block, for an editor to poll. */
    std::atomic<double> display { 0.0 };

protected:
    float mapValue (int index, float value) const noexcept override;
    void afterStore (int index) noexcept override;
};
