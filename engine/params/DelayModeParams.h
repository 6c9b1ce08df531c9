#pragma once

#include "ParamBlock.h"

/** The delay parameters of every mode, read by the delay engine once per block.
    Only the simple-mode fields are read in this edition; the other modes' fields are stored. */
class DelayModeParams : public ParamBlock
{
public:
    static constexpr int numTargets = 24;
    static constexpr int numSimpleTargets = 7;

    /** Modulation targets in target order (0..6 are the simple mode's). */
    enum Target { tTimeL, tTimeR, tOffset, tFeedback, tCrossFeedback, tHighPass, tLowPass };

    DelayModeParams();

    /** Builds the 132-ID list and stores the ID builder's starting values. */
    void buildParameterIds();
    void updateModTarget (int target) noexcept { targets[(size_t) target].updateActive(); }

    std::atomic<int> mode { 0 };
    std::atomic<float> timeL { 0.5f }, timeR { 0.5f }, offset { 0.5f }, feedback { 0.5f }, dualFeedback { 0.5f };
    std::atomic<float> feedbackPolarity { 0.0f }; // 1.0 = inverted
    std::atomic<float> crossFeedback { 0.0f }, highPass { 0.0f }, lowPass { 1.0f };
    std::atomic<int> timeRange { 0 };
    std::atomic<float> grooveBeat { 0.5f }, grooveShuffle { 0.5f }, grooveAccent { 0.0f };
    std::atomic<int> dualTimeRange { 0 };
    std::atomic<float> dualBalance { 0.5f };
    std::atomic<float> grainLength { 0.5f }, grainTune { 0.0f }, grainFine { 0.0f }, grainPitchRandom { 0.0f }, grainPanRandom { 0.0f };
    std::atomic<int> pmTimeMultiplier { 0 }, pmTimeA { 29 }, pmTimeB { 29 };
    std::atomic<float> pmAdjust { 1.0f }, pmVolumeA { 1.0f }, pmVolumeB { 1.0f }, pmPanA { 0.5f }, pmPanB { 0.5f };
    std::atomic<bool> pmHold { false }, pmReverse { false };
    std::atomic<int> pmMode { 0 };
    std::atomic<bool> syncL { false }, syncR { false }, pingPong { false }, unlink { false };

    std::array<ModTarget, numTargets> targets;

    /** Set by the processor and the editor's clear button; consumed by the delay engine. */
    std::atomic<bool> bufferClearRequest { false };
    /** Set by the processor when it fades its output in after a state; consumed by the delay engine, which
        also resets the filters in front of the lines and fades in what the lines record, so the first echo
        after the clear starts from silence. Several requests before one block give one clear. */
    std::atomic<bool> fadeInClearRequest { false };
    /** The length of that fade-in, the processor's output fade and the lines' record fade alike. */
    static constexpr float fadeInSeconds = 0.03f;
};
