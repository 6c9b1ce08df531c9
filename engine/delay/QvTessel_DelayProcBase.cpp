#include "QvTessel_DelayProcBase.h"

namespace
{
    // Line length in seconds; the single-precision 5.1 truncates to 224909 samples at 44.1 kHz.
    constexpr float lineSeconds = 5.1f;

    // The smoother's coefficient is computed for 1 Hz at 44.1 kHz whatever the sample rate, so its time
    // constant (about 7019 samples per stage) is fixed in samples, not in seconds.
    constexpr double smootherCutoffHz = 1.0;
    constexpr double smootherInverseRate = 1.0 / 44100.0;

    float knobToCutoff (float v, float minHz, float maxHz) noexcept
    {
        const float a = std::log (minHz), b = std::log (maxHz);
        return std::exp (a + (b - a) * v);
    }
}

void QvTessel_DelayProcBase::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;

    allocatedPerLine = (int) (spec.sampleRate * (double) lineSeconds);
    ringLength = allocatedPerLine - 1;
    lineStorage.allocate ((size_t) allocatedPerLine * 2, true);
    lines[0] = lineStorage.getData();
    lines[1] = lineStorage.getData() + allocatedPerLine;
    writePos = ringLength - 1;
    clearBuffers();   // new lines: nothing written yet
    // What the lines record after a fade-in clear rises with the processor's output, so the echo of the
    // recording's start is as smooth as the output's own fade-in.
    recordFadeLength = (int) std::floor ((double) DelayModeParams::fadeInSeconds * spec.sampleRate);
    recordFadePos = recordFadeLength;   // fresh lines: no fade

    timeBufferSize = juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize);
    timeBuffer.allocate (timeBufferSize * 2, true);
    workStorage.allocate (timeBufferSize * 2, true);

    const double g = std::tan (juce::MathConstants<double>::pi * smootherCutoffHz * smootherInverseRate);
    smootherK = 2.0 * g / (1.0 + g);
    for (auto& channel : smootherStates)
        channel[0] = channel[1] = 0.0;

    for (auto* f : { &highPassFilter, &lowPassFilter })
    {
        f->setSampleRate (spec.sampleRate);
        f->setCutoff (10.0f);
        f->resetStates();
    }

    lowPassMin = 250.0f;
    lowPassMax = juce::jmax (250.0f, juce::jmin ((float) spec.sampleRate * 0.5f, 17000.0f));
    highPassMin = 35.0f;
    highPassMax = 1400.0f;
    snap = true;
}

void QvTessel_DelayProcBase::clearForFadeIn() noexcept
{
    clearBuffers();
    highPassFilter.resetStates();
    lowPassFilter.resetStates();
    recordFadePos = 0;
}

void QvTessel_DelayProcBase::applyRecordFade (float* const* lineInputs, int numChannels, int n) noexcept
{
    const int m = juce::jmin (n, recordFadeLength - recordFadePos);
    for (int i = 0; i < m; ++i)
    {
        const float gain = recordGainAt (recordFadePos + i);
        for (int ch = 0; ch < numChannels; ++ch)
            lineInputs[ch][i] *= gain;
    }
    recordFadePos += m;
}

void QvTessel_DelayProcBase::snapTimeSmoother (double leftSeconds, double rightSeconds) noexcept
{
    smootherStates[0][0] = smootherStates[0][1] = leftSeconds;
    smootherStates[1][0] = smootherStates[1][1] = rightSeconds;
}

bool QvTessel_DelayProcBase::joinRightSmootherToLeft (double toleranceSeconds) noexcept
{
    auto& left = smootherStates[0];
    auto& right = smootherStates[1];
    if (! (std::abs (right[0] - left[0]) <= toleranceSeconds && std::abs (right[1] - left[1]) <= toleranceSeconds))
        return false;

    right[0] = left[0];
    right[1] = left[1];
    return true;
}

void QvTessel_DelayProcBase::fillSmoothedTimes (double leftSeconds, double rightSeconds, int n) noexcept
{
    const double targets[2] { leftSeconds, rightSeconds };
    double* out[2] { timeBuffer.getData(), timeBuffer.getData() + timeBufferSize };
    filledLength = n;

    // A smoother whose next step returns its own state stays there for good: its block is one value.
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& s = smootherStates[ch];
        const double next0 = s[0] + (targets[ch] - s[0]) * smootherK;
        const double next1 = s[1] + (next0 - s[1]) * smootherK;
        timeSettled[ch] = fastPaths && next0 == s[0] && next1 == s[1];
    }

    if (timeSettled[0] && timeSettled[1])
    {
        out[0][0] = smootherStates[0][1];
        out[1][0] = smootherStates[1][1];
        timesComplete = n <= 1;
        return;
    }
    timesComplete = true;

    // Both channels in one pass: two independent chains keep the pipeline busy.
    double l0 = smootherStates[0][0], l1 = smootherStates[0][1];
    double r0 = smootherStates[1][0], r1 = smootherStates[1][1];
    for (int i = 0; i < n; ++i)
    {
        l0 += (targets[0] - l0) * smootherK;
        r0 += (targets[1] - r0) * smootherK;
        l1 += (l0 - l1) * smootherK;
        r1 += (r0 - r1) * smootherK;
        out[0][i] = l1;
        out[1][i] = r1;
    }
    smootherStates[0][0] = l0; smootherStates[0][1] = l1;
    smootherStates[1][0] = r0; smootherStates[1][1] = r1;
}

void QvTessel_DelayProcBase::completeSmoothedTimes() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        double* out = timeBuffer.getData() + (size_t) ch * timeBufferSize;
        std::fill (out + 1, out + filledLength, out[0]);
    }
    timesComplete = true;
}

void QvTessel_DelayProcBase::updateTap (double seconds, ReadTap& tap) const noexcept
{
    if (seconds != tap.lastTime)
    {
        double d = seconds * (double) (float) spec.sampleRate;
        d = d >= 1.0 ? juce::jmin (d, (double) ringLength) : 1.0; // also catches a value that is not a number
        tap.whole = juce::jmin ((int) d, ringLength - 1);
        tap.frac = (float) (d - tap.whole);
        tap.lastTime = seconds;
    }
}

void QvTessel_DelayProcBase::readBlock (int ch, const ReadTap& tap, float* dest, int n) const noexcept
{
    jassert (tap.whole >= n);
    const float* line = lines[ch];
    const float frac = tap.frac;

    int p = writePos - tap.whole;
    if (p < 0) p += ringLength;
    int q = p - 1;
    if (q < 0) q += ringLength;

    // Runs without a wrap of either read position, each a plain loop the compiler vectorises.
    for (int i = 0; i < n;)
    {
        const int len = juce::jmin (n - i, ringLength - p, ringLength - q);
        const float* lp = line + p;
        const float* lq = line + q;
        float* d = dest + i;
        for (int j = 0; j < len; ++j)
            d[j] = lp[j] + (lq[j] - lp[j]) * frac;

        i += len;
        p += len;
        q += len;
        if (p == ringLength) p = 0;
        if (q == ringLength) q = 0;
    }

    // Sample i reads whole - i and whole + 1 - i samples back: those from before a clear give 0, as the
    // single reads do (the same arithmetic with a 0 in place of the stale sample).
    const int stale = tap.whole - writtenSinceClear;
    if (stale < 0)
        return;
    std::fill (dest, dest + juce::jmin (n, stale), 0.0f);
    if (stale < n)
    {
        int r = writePos - tap.whole + stale;
        if (r < 0) r += ringLength;
        const float a = line[r];
        dest[stale] = a + (0.0f - a) * frac;
    }
}

void QvTessel_DelayProcBase::filterAndWrite (const float* const* inputs, int numChannels, int n) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
        jassert (inputs[ch] != nullptr);

    auto hp0 = highPassFilter.channel (0), lp0 = lowPassFilter.channel (0);
    auto hp1 = highPassFilter.channel (1), lp1 = lowPassFilter.channel (1);
    float* line0 = lines[0];
    float* line1 = lines[1];

    // Runs up to the end of the ring; both channels' filter chains side by side.
    for (int i = 0; i < n;)
    {
        const int len = juce::jmin (n - i, ringLength - writePos);
        const float* u0 = inputs[0] + i;
        float* w0 = line0 + writePos;
        if (numChannels == 2)
        {
            const float* u1 = inputs[1] + i;
            float* w1 = line1 + writePos;
            for (int j = 0; j < len; ++j)
            {
                w0[j] = lp0.lowPass (hp0.highPass (u0[j]));
                w1[j] = lp1.lowPass (hp1.highPass (u1[j]));
            }
        }
        else
        {
            for (int j = 0; j < len; ++j)
                w0[j] = lp0.lowPass (hp0.highPass (u0[j]));
        }

        i += len;
        writePos += len;
        if (writePos >= ringLength) writePos = 0;
    }
    countWritten (n);

    highPassFilter.store (0, hp0);
    lowPassFilter.store (0, lp0);
    if (numChannels == 2)
    {
        highPassFilter.store (1, hp1);
        lowPassFilter.store (1, lp1);
    }
}

void QvTessel_DelayProcBase::setHighPassFromKnob (float v) noexcept
{
    highPassFilter.setCutoff (knobToCutoff (v, highPassMin, highPassMax));
}

void QvTessel_DelayProcBase::setLowPassFromKnob (float v) noexcept
{
    lowPassFilter.setCutoff (knobToCutoff (v, lowPassMin, lowPassMax));
}
