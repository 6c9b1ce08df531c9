#pragma once

#include "QvMod2_EngineBase.h"
#include "EnvFollower.h"
#include "../waveshaper/OnePoleFilter.h"
#include "EnvParams.h"

/** The envelope follower of a modulation unit: the level of the input or side chain, band-limited,
    delayed, followed with attack and release times and scaled to 0..1. */
class QvMod2_EnvEngine : public QvMod2_EngineBase
{
public:
    QvMod2_EnvEngine (EnvParams* params, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& s) override;
    void reset() override;
    void updateFromParams() override;
    void parameterChanged (const juce::String&, float) override {}

    /** Reads in1 (or in2 with the side-chain switch on) without changing it. */
    void renderBlock (Block& out, Block& in1, Block& in2, float ppqPosition, bool isPlaying,
                      int triggerOffset, bool holdStep, int numSamples) override;

    /** The block's settings, once per rendered block. */
    void updateParameters() noexcept;

    /** (e^(ln 20 x) - 1) / 19: 0 at 0, 1 at 1, with the exponential's fast approximation. */
    static float timeCurve (float x) noexcept;

    const EnvFollower& getFollower() const noexcept { return follower; }
    int getDelaySamples() const noexcept { return delaySamples; }
    float getHighPassCutoff() const noexcept { return highPassCutoff; }
    float getLowPassCutoff() const noexcept { return lowPassCutoff; }
    float getSmoothingG() const noexcept { return smoothG; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void setHighPassCutoff (float hz) noexcept { highPassCutoff = hz; highPass.setCutoff (hz, spec.sampleRate); }
    void setLowPassCutoff (float hz) noexcept  { lowPassCutoff = hz; lowPass.setCutoff (hz, spec.sampleRate); }
    float delayLineRate() const noexcept { return juce::jmax (1000.0f, (float) spec.sampleRate); }
    float lowPassTop() const noexcept { return juce::jmin (15000.0f, 0.409f * (float) spec.sampleRate); }

    static constexpr float preSmoothing = 1.0f / 50.5f;

    float envelope = 0.0f, preState = 0.0f;
    bool sideChain = false;
    Ramp gainRamp, amountRamp, highPassRamp, lowPassRamp, delayRamp;
    OnePoleFilter highPass, lowPass;   // at the sample rate, at least 1000 Hz
    float highPassCutoff = 10.0f, lowPassCutoff = 10.0f;
    juce::HeapBlock<char> workStorage;
    Block work;
    EnvFollower follower;
    juce::HeapBlock<float> delayLine;
    int delayLength = 1000, delayWrite = 0, delaySamples = 0;
    float smoothG = 0.0f, smoothF = 1.0f, smoothState = 0.0f;
    EnvParams* params;
};
