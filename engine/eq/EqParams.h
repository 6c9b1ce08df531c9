#pragma once

#include "../params/ParamBlock.h"

/** Equaliser parameter block, owned by the main engine and written by its parameter listener.
    The modulation slots are stored but nothing applies them in this edition. */
class EqParams : public ParamBlock
{
public:
    /** Targets in flag order: the three gains, then the three frequencies. */
    enum Target { tLowGain, tMidGain, tHighGain, tLowFreq, tMidFreq, tHighFreq, numTargets };

    EqParams();

    /** Message thread, once: builds the 31-ID list and clears the modulation slots. Allocates. */
    void buildParameterIds();
    void updateModActive (int target) noexcept { targets[(size_t) target].updateActive(); }

    /** The switch counts as on for any positive value. */
    bool isOn() const noexcept { return onValue.load() > 0.0f; }

    std::atomic<float> lowFreq { 0.5f }, lowGain { 0.5f }, midFreq { 0.5f }, midGain { 0.5f },
                       highFreq { 0.5f }, highGain { 0.5f };
    std::atomic<float> onValue { 0.0f };
    std::array<ModTarget, numTargets> targets;
};
