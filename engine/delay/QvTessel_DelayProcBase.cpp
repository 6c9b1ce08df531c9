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
    clearBuffers();

    timeBufferSize = juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize);
    timeBuffer.allocate (timeBufferSize * 2, true);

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

void QvTessel_DelayProcBase::clearBuffers() noexcept
{
    if (lineStorage != nullptr)
        juce::FloatVectorOperations::clear (lineStorage.getData(), allocatedPerLine * 2);
}

void QvTessel_DelayProcBase::snapTimeSmoother (double leftSeconds, double rightSeconds) noexcept
{
    smootherStates[0][0] = smootherStates[0][1] = leftSeconds;
    smootherStates[1][0] = smootherStates[1][1] = rightSeconds;
}

void QvTessel_DelayProcBase::fillSmoothedTimes (double leftSeconds, double rightSeconds, int n) noexcept
{
    const double targets[2] { leftSeconds, rightSeconds };
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* out = timeBuffer.getData() + (size_t) ch * timeBufferSize;
        auto& s = smootherStates[ch];
        for (int i = 0; i < n; ++i)
        {
            s[0] += (targets[ch] - s[0]) * smootherK;
            s[1] += (s[0] - s[1]) * smootherK;
            out[i] = s[1];
        }
    }
}

float QvTessel_DelayProcBase::readDelayed (int ch, double seconds, ReadTap& tap) const noexcept
{
    if (seconds != tap.lastTime)
    {
        double d = seconds * (double) (float) spec.sampleRate;
        d = d >= 1.0 ? juce::jmin (d, (double) ringLength) : 1.0; // also catches a value that is not a number
        tap.whole = juce::jmin ((int) d, ringLength - 1);
        tap.frac = (float) (d - tap.whole);
        tap.lastTime = seconds;
    }

    int p = writePos - tap.whole;
    if (p < 0) p += ringLength;
    int q = p - 1;
    if (q < 0) q += ringLength;

    const float* line = lines[ch];
    return line[p] + (line[q] - line[p]) * tap.frac;
}

void QvTessel_DelayProcBase::setHighPassFromKnob (float v) noexcept
{
    highPassFilter.setCutoff (knobToCutoff (v, highPassMin, highPassMax));
}

void QvTessel_DelayProcBase::setLowPassFromKnob (float v) noexcept
{
    lowPassFilter.setCutoff (knobToCutoff (v, lowPassMin, lowPassMax));
}
