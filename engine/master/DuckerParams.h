#pragma once

#include "../params/ParamBlock.h"

/** Ducker parameter block, owned by the main engine and written by its parameter listener.
    The audio thread reads the values and switches once per block; the modulation slots are stored
    but nothing applies them in this edition. */
class DuckerParams : public ParamBlock
{
public:
    enum Target { tSensitivity, tAttack, tRelease, numTargets };

    DuckerParams();

    /** Message thread, once: builds the 17-ID list and clears the modulation slots. Allocates. */
    void buildParameterIds();
    void updateModActive (int target) noexcept { targets[(size_t) target].updateActive(); }

    std::atomic<float> sensitivity { 0.5f }, attack { 0.5f }, release { 0.5f };
    std::atomic<bool> on { false }, sideChain { false };
    std::array<ModTarget, numTargets> targets;
};
