#pragma once

#include "../params/ParamBlock.h"

/** Amp/pan parameter block, owned by the main engine and written by its parameter listener.
    The modulation slots are stored but nothing applies them in this edition. */
class AmpParams : public ParamBlock
{
public:
    enum Target { tVolume, tPan, numTargets };

    AmpParams();

    /** Message thread, once: builds the 10-ID list and clears the modulation slots. Allocates. */
    void buildParameterIds();
    void updateModActive (int target) noexcept { targets[(size_t) target].updateActive(); }

    std::atomic<float> volume { 0.5f }, pan { 0.5f };
    std::array<ModTarget, numTargets> targets;
};
