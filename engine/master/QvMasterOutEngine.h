#pragma once

#include "../core/QvProcBase.h"
#include "MasterOutParams.h"
#include "QvDucker_Engine.h"

/** Master section: the input gain before the dry copy, and after the chain the ducker on the wet signal,
    the dry/wet mix and the output gain. Gains glide linearly over 5 ms. */
class QvMasterOutEngine : public QvProcBase
{
public:
    QvMasterOutEngine (MasterOutParams* master, DuckerParams* ducker) : params (master), duckerEngine (ducker) {}

    /** Host thread: snaps the ramps to their targets with a 5 ms length and prepares the ducker. */
    void prepare (const juce::dsp::ProcessSpec& s) override;

    /** Audio thread: the gains at the parameters' values at once, the ducker at rest. */
    void startAfresh() noexcept override;

    /** Audio thread: reads the block, then multiplies the main block by the input gain. */
    void processInput (juce::dsp::AudioBlock<float>& block) noexcept;

    /** Audio thread: ducker on wet, then wet x wet gain + dry x dry gain, then the output gain; result in wet.
        dry is scaled in place. */
    void processOutput (juce::dsp::AudioBlock<float>& wet, juce::dsp::AudioBlock<float>& dry,
                        const juce::dsp::AudioBlock<float>& sideChain) noexcept;

    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; duckerEngine.setModSignals (block); }

    void setFastPathsEnabled (bool on) noexcept { QvProcBase::setFastPathsEnabled (on); duckerEngine.setFastPathsEnabled (on); }

    /** Gain law of the input and output gains: -16 dB at 0, 0 dB at 0.5, +16 dB at 1. */
    static float gainFromValue (float v) noexcept;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void updateParameters() noexcept;
    void applyRamp (juce::dsp::AudioBlock<float>& block, Ramp& ramp) const noexcept;

    MasterOutParams* params;
    QvDucker_Engine duckerEngine;
    juce::dsp::AudioBlock<float> modSignals;

    Ramp inputRamp { 1.0f }, dryRamp { 0.5f }, wetRamp { 0.5f }, outputRamp { 1.0f };
};
