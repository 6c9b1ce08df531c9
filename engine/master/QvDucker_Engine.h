#pragma once

#include "../core/QvProcBase.h"
#include "DuckerParams.h"

/** Side-chain ducker: a feed-forward peak compressor in the dB domain that lowers the wet signal
    while its key (the side chain, or the dry input) is loud. Fixed -40 dB threshold and slope;
    the knobs set the key's sensitivity and the detector's attack and release times. */
class QvDucker_Engine : public QvProcBase
{
public:
    explicit QvDucker_Engine (DuckerParams* p);

    /** Host thread. Sizes the key buffer (allocates) and remakes the time coefficients for the new rate.
        The envelope is kept. */
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;

    /** Audio thread, once per block: applies the ducking gain to wet channels 0 and 1 in place.
        The key is the side chain when its switch is on and it has a channel, else the dry block. */
    void processDucking (juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dry,
                        const juce::dsp::AudioBlock<float>& sideChain) noexcept;

    /** Audio thread: the detector's envelope back at rest. */
    void reset() override { detector.envelope = 0.0f; }

    /** Audio thread: reads the block's knob values and remakes a time coefficient when its value changed. */
    void updateParameters() noexcept;

    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; }

    /** (20^v - 1) / 19, the curve of the three knobs: the sensitivity takes it with the fast
        exponential (about 0.1 % low at the top), the times exactly. */
    static float fastKnobCurve (float v) noexcept;
    static float knobCurve (float v) noexcept;

    float getSensitivityGain() const noexcept  { return sensitivityGain; }
    float getAttackTimeMs() const noexcept     { return detector.attackMs; }
    float getReleaseTimeMs() const noexcept    { return detector.releaseMs; }
    float getEnvelopeDb() const noexcept       { return detector.envelope; }

    static constexpr float thresholdDb = -40.0f;

private:
    struct Detector
    {
        float sampleRate = 44100.0f;
        float envelope = 0.0f;  // dB above the threshold
        float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
        float attackMs = 100.0f, releaseMs = 500.0f;

        /** Covers 99 % of a step in the given time. */
        float coefficientFor (float ms) const noexcept;
    };

    void duck (juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& source,
               size_t start, size_t n) noexcept;

    DuckerParams* params;
    const float slope;
    float sensitivityGain = 1.0f;
    float lastAttack = -1.0f, lastRelease = -1.0f;
    Detector detector;
    juce::HeapBlock<char> keyStorage;
    juce::dsp::AudioBlock<float> keyBuffer;
    juce::dsp::AudioBlock<float> modSignals;

    JUCE_DECLARE_NON_COPYABLE (QvDucker_Engine)
};
