#pragma once

#include <juce_dsp/juce_dsp.h>
#include "../params/DelayModeParams.h"
#include "DelayLineFilter.h"

/** Base of the delay engines: two delay lines in a ring, the filters in front of them, the
    per-sample delay-time buffer with its smoother, and the buffer clear.
    prepare() allocates (host thread, never during process); everything else is audio-thread safe. */
class QvTessel_DelayProcBase : public juce::dsp::ProcessorBase
{
public:
    explicit QvTessel_DelayProcBase (DelayModeParams* p) : params (p) {}
    ~QvTessel_DelayProcBase() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    /** Clears both delay lines: from here on, what they give back from before the clear is silence, as if
        they had been zeroed. Positions, filter states and ramps are kept. Writes nothing, so it costs the
        same at any line length: a read that reaches back past the samples written since gives 0. */
    void clearBuffers() noexcept                                { writtenSinceClear = 0; }
    /** Clears both delay lines, resets the filters in front of them and starts the record fade: what the
        lines record from here on rises linearly from silence over floor (0.03 s x the sample rate) samples,
        the length of the processor's output ramp. prepare() ends a fade that runs. */
    void clearForFadeIn() noexcept;

    void setTempo (float bpm) noexcept                          { tempo = bpm; }
    float getTempo() const noexcept                             { return tempo; }
    void setModSignals (juce::dsp::AudioBlock<float> view) noexcept { modSignals = view; }

    /** The fast paths (settled time smoother, settled block) are on by default; switched off, every block
        takes the per-sample path, with the same result. Not while processing. */
    void setFastPathsEnabled (bool on) noexcept                 { fastPaths = on; }

    /** Samples per delay line in the ring; the longest delay is ringLength samples. */
    int getRingLength() const noexcept                          { return ringLength; }

protected:
    /** Per-channel cache of the read offset for the last smoothed time. */
    struct ReadTap
    {
        double lastTime = -1.0;
        int whole = 1;      // floor of the delay in samples
        float frac = 0.0f;  // weight of the next older sample
    };

    /** Runs the smoother over n samples towards the two target times.
        When both smoothers have settled (each step gives back its own state), the block is one constant
        per channel, and only that is written until a reader asks for every sample. */
    void fillSmoothedTimes (double leftSeconds, double rightSeconds, int n) noexcept;
    /** True when the last fillSmoothedTimes left channel ch at one constant time over the block. */
    bool isTimeSettled (int ch) const noexcept                  { return timeSettled[ch]; }
    /** Channel ch's time at the first sample of the last fillSmoothedTimes: a settled channel's one time. */
    double firstSmoothedTime (int ch) const noexcept            { return timeBuffer[(size_t) ch * timeBufferSize]; }
    /** Channel ch's time at every sample of the last fillSmoothedTimes. A settled block's buffer is
        completed first (once per block, no allocation). */
    const double* smoothedTimes (int ch) noexcept
    {
        if (! timesComplete)
            completeSmoothedTimes();
        return timeBuffer.getData() + (size_t) ch * timeBufferSize;
    }
    void snapTimeSmoother (double leftSeconds, double rightSeconds) noexcept;
    /** When both stages of channel 1's smoother are within toleranceSeconds of channel 0's, channel 1 takes
        channel 0's states and this returns true (from then on, with equal targets, both give the same times
        to the bit); otherwise nothing changes. With equal targets neither stage's distance ever grows, so
        channel 1's times stay within the tolerance of channel 0's from the moment they join. */
    bool joinRightSmootherToLeft (double toleranceSeconds) noexcept;
    /** The most samples the time buffer holds: the largest block size of the last prepare. */
    size_t getMaxBlockSize() const noexcept                     { return timeBufferSize; }

    /** Linear interpolation with an effective delay of exactly t seconds, at least one sample and at most
        the ring length (the oldest sample). guarded: the lines were cleared less than a ring ago, and
        written is how many samples they have taken since (at this read); a sample from before the clear
        reads as 0. */
    template <bool guarded = false>
    float readDelayed (int ch, double seconds, ReadTap& tap, int written = 0) const noexcept
    {
        updateTap (seconds, tap);
        int p = writePos - tap.whole;
        if (p < 0) p += ringLength;
        int q = p - 1;
        if (q < 0) q += ringLength;

        const float* line = lines[ch];
        if constexpr (guarded)
        {
            const float a = tap.whole <= written ? line[p] : 0.0f;
            const float b = tap.whole < written ? line[q] : 0.0f;
            return a + (b - a) * tap.frac;
        }
        return line[p] + (line[q] - line[p]) * tap.frac;
    }

    /** Samples the lines have taken since they were cleared, up to the ring's length (from there on, every
        sample a read reaches was written since). */
    int getWrittenSinceClear() const noexcept                   { return writtenSinceClear; }
    /** The lines were cleared less than a ring ago: reads must not reach back past the clear. */
    bool isClearRecent() const noexcept                         { return writtenSinceClear < ringLength; }
    /** Counts n samples written one by one (write() and advance()). */
    void countWritten (int n) noexcept                          { writtenSinceClear = juce::jmin (ringLength, writtenSinceClear + n); }

    /** Recomputes the tap's read offset when the time differs from the one it was made for. */
    void updateTap (double seconds, ReadTap& tap) const noexcept;

    /** n samples of readDelayed at one fixed tap, in one pass. Only for a tap at least n samples long,
        so that nothing written during the block is read: the result equals n single reads
        interleaved with the block's writes. */
    void readBlock (int ch, const ReadTap& tap, float* dest, int n) const noexcept;

    /** Runs each channel's line input through the high-pass and low-pass, writes the results from the
        write position on and moves it on by n: n rounds of filter, write and advance in one pass. */
    void filterAndWrite (const float* const* inputs, int numChannels, int n) noexcept;

    /** Ends a record fade that runs, as prepare() does. */
    void endRecordFade() noexcept                               { recordFadePos = recordFadeLength; }
    /** True while the record fade after clearForFadeIn() runs. */
    bool isRecordFading() const noexcept                        { return recordFadePos < recordFadeLength; }
    /** Multiplies the first n samples of each channel's line input by the record fade, which moves on by
        n (a fade that ends inside the block leaves the rest as it is). */
    void applyRecordFade (float* const* lineInputs, int numChannels, int n) noexcept;
    /** The record fade's gain for one sample (1 once it has ended); moves the fade on by one. */
    float nextRecordGain() noexcept
    {
        return isRecordFading() ? recordGainAt (recordFadePos++) : 1.0f;
    }

    /** A float work buffer per channel (0 or 1) of the largest block size. */
    float* workBuffer (int ch) noexcept                         { return workStorage.getData() + (size_t) ch * timeBufferSize; }

    /** Writes a line's sample at the write position; advance() then moves both lines on. */
    void write (int ch, float value) noexcept                   { lines[ch][writePos] = value; }
    void advance() noexcept                                     { if (++writePos >= ringLength) writePos = 0; }

    void setHighPassFromKnob (float v) noexcept;
    void setLowPassFromKnob (float v) noexcept;

    DelayModeParams* params;
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    float tempo = 120.0f;
    bool snap = true;
    bool perChannelTimes = false;   // channel 1 reads its own smoothed times, not channel 0's
    bool fastPaths = true;

    DelayLineFilter highPassFilter, lowPassFilter;
    float lowPassMin = 200.0f, lowPassMax = 16000.0f;
    float highPassMin = 20.0f, highPassMax = 1500.0f;

    juce::dsp::AudioBlock<float> modSignals;

private:
    juce::HeapBlock<float> lineStorage;
    float* lines[2] { nullptr, nullptr };
    int allocatedPerLine = 0;
    int ringLength = 0;
    int writePos = 0;
    int writtenSinceClear = 0;   // up to ringLength: see clearBuffers()

    /** Writes a settled block's one time per channel over the rest of the block. */
    void completeSmoothedTimes() noexcept;

    /** The k-th sample's gain after the clear, (k + 1) / length: like the output ramp, full level at the
        last sample of the fade. */
    float recordGainAt (int k) const noexcept                   { return (float) (k + 1) / (float) recordFadeLength; }

    int recordFadeLength = 0;
    int recordFadePos = 0;       // samples of the record fade done; equal to its length when none runs

    juce::HeapBlock<double> timeBuffer;
    size_t timeBufferSize = 0;
    bool timeSettled[2] { false, false };
    bool timesComplete = true;   // false while a settled block holds only its first entries
    int filledLength = 0;        // samples of the last fillSmoothedTimes
    juce::HeapBlock<float> workStorage;

    // Two cascaded one-pole stages per channel; double precision so a glide reaches its target.
    double smootherK = 0.0;
    double smootherStates[2][2] {};
};
