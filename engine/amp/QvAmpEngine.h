#pragma once

#include "../core/QvProcBase.h"
#include "AmpParams.h"

/** Amp/pan stage on the wet signal: a curved volume law and a linear balance pan,
    each gain smoothed over 3 ms. */
class QvAmpEngine : public QvProcBase
{
public:
    explicit QvAmpEngine (AmpParams* p) : params (p) {}

    /** Host thread. Snaps every ramp to its target. */
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;

    /** Audio thread, in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Audio thread, once per block: new ramp targets from the volume and pan values. */
    void updateParameters() noexcept;
    /** Audio thread: the gains at the parameters' values at once. */
    void startAfresh() noexcept override;

    void resetVolume() noexcept { volumeRamp.setTargetValue (1.0f); }
    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; }

    /** Volume knob 0..1 to dB: -32 dB at 0, 0 dB at 0.5, +16 dB at 1. */
    static float volumeDb (float v) noexcept;
    /** Left and right gains of a pan value 0..1; the louder side stays at 1. */
    static std::pair<float, float> panGains (float p) noexcept;

    static constexpr float rampSeconds = 0.003f;

private:
    AmpParams* params;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> volumeRamp { 1.0f }, leftRamp { 0.0f }, rightRamp { 0.0f };
    juce::dsp::AudioBlock<float> modSignals;

    JUCE_DECLARE_NON_COPYABLE (QvAmpEngine)
};
