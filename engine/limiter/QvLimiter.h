#pragma once

#include "../core/QvProcBase.h"
#include "EnvDetectorForLimiter.h"

/** Look-ahead peak limiter, the last stage of the chain. The signal is delayed by the look-ahead while
    the gain is computed from the undelayed signal, so the gain reduction is in place when a peak leaves
    the delay line. The look-ahead is the latency the processor reports while the limiter is on. */
class QvLimiter : public QvProcBase
{
public:
    /** Follower coefficient that covers 99 % of a step in `time`. */
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        FastEnvelope() : EnvDetectorForLimiter (0.001f, 44100.0f) {}
        void recalculate() noexcept override;
    };

    static constexpr int ringSize = 1024;

    QvLimiter();

    /** Back to the settings the constructor makes (rate 1000, 1 ms attack, 10 ms release). */
    void setDefaults();

    /** Host thread. Sizes the buffers (allocates), sets the envelopes' rate and resets.
        The look-ahead changes only through setAttackTime. */
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;

    /** Audio thread. Limits the block (at most 2 channels) in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Clears the delay lines and the window; the envelope restarts at the ceiling. */
    void reset() override;

    /** Also sets the look-ahead to the attack time in samples, kept within the ring (1..1023). */
    void setAttackTime (float seconds) noexcept;
    void setReleaseTime (float seconds) noexcept     { releaseEnvelope.setTime (seconds); }
    void setCeilingDb (float dB) noexcept;

    /** The look-ahead in samples, reported as latency while the limiter is on. */
    int getLookAhead() const noexcept                { return lookAhead; }
    float getCeiling() const noexcept                { return ceiling; }
    float getAttackCoefficient() const noexcept      { return attackEnvelope.getCoefficient(); }
    float getReleaseCoefficient() const noexcept     { return releaseEnvelope.getCoefficient(); }

    /** For tests only, which the product never reads: true when the last block took the resting path
        (on the ceiling, only delayed). Its output equals the plain path's, so a test that compares the
        two needs this to know the resting path ran at all. */
    bool restedInLastBlock() const noexcept          { return rested; }

private:
    /** Per-sample core: gains from the level and the block replaced by its delayed input. Returns true
        when every gain of the block is 1 (the gains are then not written). */
    bool computeGains (juce::dsp::AudioBlock<float>& block, size_t start, size_t numSamples, size_t numChannels) noexcept;

    /** At rest on the ceiling with no level of the block above it: the block only needs its delay. */
    bool isRestingThrough (const float* peak, size_t numSamples) const noexcept;
    /** The look-ahead delay over the block: the output is the input of lookAhead samples before. */
    void delayThrough (juce::dsp::AudioBlock<float>& block, size_t start, size_t numSamples, size_t numChannels) noexcept;
    /** The delay and the window bookkeeping of a resting block; the same result as the per-sample core. */
    void delayOnly (juce::dsp::AudioBlock<float>& block, size_t start, size_t numSamples, size_t numChannels) noexcept;

    /** The largest level among the last look-ahead + 1 samples (those in the delay line and the new one). */
    float pushWindow (float x) noexcept;

    float ceilingDb = 0.0f, ceiling = 1.0f;
    int lookAhead = 1;
    float heldPeak = 1.0f;
    FastEnvelope attackEnvelope, releaseEnvelope;
    float envelope = 1.0f;
    int writeIndex = 0;
    bool rested = false;   // for tests only: restedInLastBlock()

    // Sliding-window maximum: a ring of (value, sample number) pairs with decreasing values.
    std::array<float, ringSize> windowValues {};
    std::array<juce::uint32, ringSize> windowTimes {};
    int windowFront = 0, windowCount = 0;
    juce::uint32 sampleNumber = 0;

    juce::HeapBlock<char> inputStorage, delayStorage, levelStorage, gainStorage;
    juce::dsp::AudioBlock<float> inputCopy, delayLines, level, gains;

    JUCE_DECLARE_NON_COPYABLE (QvLimiter)
};
