#pragma once

#include "../params/ParamBlock.h"

/** Master-section parameter block, owned by the main engine: input gain, mix and output gain (raw 0..1)
    and their modulation slots (carried and stored; the master section applies no modulation). */
class MasterOutParams : public ParamBlock
{
public:
    enum Target { tInput, tMix, tOutput, numTargets };

    MasterOutParams();

    /** Builds the 15-ID list and clears the slots. Message thread, once. */
    void buildParameterIds();
    void updateModActive (int target) noexcept { targets[(size_t) target].updateActive(); }

    std::atomic<float> inputGain { 0.5f }, mix { 0.5f }, outputGain { 0.5f };
    std::array<ModTarget, numTargets> targets;
};
