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

    /** Zeroes both delay lines; positions, filter states and ramps are kept. */
    void clearBuffers() noexcept;

    void setTempo (float bpm) noexcept                          { tempo = bpm; }
    float getTempo() const noexcept                             { return tempo; }
    void setModSignals (juce::dsp::AudioBlock<float> view) noexcept { modSignals = view; }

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

    /** Fills the time buffer with the two target times and runs the smoother over n samples. */
    void fillSmoothedTimes (double leftSeconds, double rightSeconds, int n) noexcept;
    void snapTimeSmoother (double leftSeconds, double rightSeconds) noexcept;
    const double* smoothedTimes (int ch) const noexcept         { return timeBuffer.getData() + (size_t) ch * timeBufferSize; }
    /** The most samples the time buffer holds: the largest block size of the last prepare. */
    size_t getMaxBlockSize() const noexcept                     { return timeBufferSize; }

    /** Linear interpolation with an effective delay of exactly t seconds, at least one sample and at most
        the ring length (the oldest sample). */
    float readDelayed (int ch, double seconds, ReadTap& tap) const noexcept;

    /** Writes a line's sample at the write position; advance() then moves both lines on. */
    void write (int ch, float value) noexcept                   { lines[ch][writePos] = value; }
    void advance() noexcept                                     { if (++writePos >= ringLength) writePos = 0; }

    void setHighPassFromKnob (float v) noexcept;
    void setLowPassFromKnob (float v) noexcept;

    DelayModeParams* params;
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    float tempo = 120.0f;
    bool snap = true;
    bool perChannelTimes = false;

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

    juce::HeapBlock<double> timeBuffer;
    size_t timeBufferSize = 0;

    // Two cascaded one-pole stages per channel; double precision so a glide reaches its target.
    double smootherK = 0.0;
    double smootherStates[2][2] {};
};
