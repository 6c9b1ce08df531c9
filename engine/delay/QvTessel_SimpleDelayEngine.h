#pragma once

#include "QvTessel_DelayProcBase.h"
#include "../params/FastPowerTable.h"
#include "DelayTimeMath.h"

/** The simple stereo delay: free or synchronised times in three ranges, a right time derived from the
    left through an offset (or set on its own when unlinked), saturated feedback with switchable polarity,
    cross-feedback, ping-pong, and high- and low-pass on everything entering the lines.
    The block it returns holds only the delayed signal. */
class QvTessel_SimpleDelayEngine : public QvTessel_DelayProcBase
{
public:
    explicit QvTessel_SimpleDelayEngine (DelayModeParams* p);

    /** Host thread: allocates the lines and work buffers and snaps every ramp. */
    void prepare (const juce::dsp::ProcessSpec&) override;
    /** Audio thread: one or two channels, at most the prepared block size. After a fade-in clear the block
        takes every value at once, the delay times included: the lines are empty. */
    void process (const juce::dsp::ProcessContextReplacing<float>&) override;
    /** Audio thread: clears the lines and filter states, snaps the filter ramps and the line gain. */
    void reset() override;
    /** Audio thread: starts afresh, as a fresh engine would with the parameters as they are: reset(), no
        record fade, and the next block takes every value at once, the delay times included. */
    void startAfresh() noexcept;

    /** Rational tanh-like saturation of the feedback path (slowly passes 1 for large inputs, limit ~1.0081). */
    static float saturate (float v) noexcept;

    /** Right time / left time for an offset knob value: 0.7 at 0, 1.0 at 0.5, 1.3 at 1 (SimpleOffsetCurve). */
    static float offsetRatio (float offset) noexcept;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void processBlock (juce::dsp::AudioBlock<float>& block) noexcept;
    void updateParameters (int n) noexcept;
    void updateDelayTimes (int n) noexcept;
    float offsetModulation (float offset, int n) const noexcept;
    void runDelayLoop (juce::dsp::AudioBlock<float>& block, float lineGain) noexcept;

    /** What the sample-by-sample loop takes: the block's times, its channels (at the lines' level on
        the way in) and the feedback values. */
    struct SampleLoop
    {
        const double* times0;
        const double* times1;
        float* out0;
        float* out1;
        int n, c;
        float k, xfb, polarity, g;
        bool playPingPong;
    };
    /** Reads, feeds back and writes sample by sample: the block scaled to the lines' level, the loop,
        the delayed signal scaled back. */
    void runSampleBySample (juce::dsp::AudioBlock<float>& block, const SampleLoop& loop) noexcept;
    /** The loop. guarded: the lines were cleared less than a ring ago, so a read that reaches back past
        the clear gives 0. */
    template <bool guarded>
    void runSampleLoop (const SampleLoop& loop) noexcept;
    void runSettledStereo (float* out0, float* out1, int n, float k, float xfb, float polarity,
                           float lineGain, bool playPingPong) noexcept;

    /** The last knob-to-seconds conversion of one time knob: a block whose knob, sync, range and tempo
        did not move reuses it instead of the logarithms. */
    struct TimeMemo
    {
        float secondsFor (float v, bool synced, int range, float bpm) noexcept
        {
            if (! valid || v != value || synced != sync || range != timeRange || bpm != tempo)
            {
                seconds = DelayTimeMath::delayTimeSeconds (v, synced, range, bpm);
                value = v; sync = synced; timeRange = range; tempo = bpm; valid = true;
            }
            return seconds;
        }

        bool valid = false, sync = false;
        int timeRange = 0;
        float value = 0.0f, tempo = 0.0f, seconds = 0.0f;
    };

    bool unlinked = false, pingPong = false;
    float ratio = 1.0f;
    float leftTime = 0.0f, rightTime = 0.0f;
    ReadTap taps[2];
    TimeMemo timeMemos[2];

    Ramp lineGain { 1.0f }, feedbackRamp { 0.5f }, crossFeedbackRamp { 0.0f }, polarityRamp { 2.0f },
         highPassRamp { 0.0f }, lowPassRamp { 1.0f };
    bool snapRamps = false;   // after a fade-in clear: the next block takes every value at once

    FastPowerTable power075;
};
