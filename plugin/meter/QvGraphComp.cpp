#include "QvGraphComp.h"

QvGraphComp::QvGraphComp()
    : points (1, initialCapacity)
{
    points.clear();
}

QvGraphComp::~QvGraphComp()
{
    stopTimer();
}

void QvGraphComp::setPoints (const float* const* channels, int numSamples, int numChannels)
{
    if (channels == nullptr || numChannels <= 0)
        return;
    numSamples = juce::jmax (0, numSamples);

    const juce::ScopedLock sl (pointLock);

    // Grown under the lock: the audio thread must never see the buffer while it is being replaced.
    if (numSamples > capacity)
    {
        capacity = numSamples;
        points.setSize (1, capacity);
    }

    auto* dest = points.getWritePointer (0);
    if (numChannels == 1)
    {
        juce::FloatVectorOperations::copy (dest, channels[0], numSamples);
    }
    else
    {
        juce::FloatVectorOperations::clear (dest, numSamples);
        for (int i = 0; i < numSamples; ++i)
            for (int ch = 0; ch < numChannels; ++ch)
                if (std::abs (channels[ch][i]) >= std::abs (dest[i]))
                    dest[i] = channels[ch][i];
    }

    pointCount = numSamples;
    pointsPending = true;
}

void QvGraphComp::pushPoints (const float* samples, int numSamples) noexcept
{
    if (samples == nullptr)
        numSamples = 0;

    // The audio thread never waits: while the analysis (a background thread) holds the lock, this
    // block's points are dropped; the next block's arrive well within a meter refresh.
    const juce::ScopedTryLock sl (pointLock);
    if (! sl.isLocked())
        return;
    const int n = juce::jlimit (0, capacity, numSamples);
    if (n > 0)
        juce::FloatVectorOperations::copy (points.getWritePointer (0), samples, n);
    pointCount = n;
    pointsPending = true;
}

void QvGraphComp::fillPoints (float value)
{
    const juce::ScopedLock sl (pointLock);
    juce::FloatVectorOperations::fill (points.getWritePointer (0), value, pointCount);
    pointsPending = true;
}

int QvGraphComp::copyPoints (float* dest, int maxPoints) const
{
    const juce::ScopedLock sl (pointLock);
    const int n = dest != nullptr ? juce::jlimit (0, pointCount, maxPoints) : 0;
    if (n > 0)
        juce::FloatVectorOperations::copy (dest, points.getReadPointer (0), n);
    return n;
}

int QvGraphComp::useTimeSlice()
{
    const juce::ScopedLock sl (pointLock);
    if (pointsPending)
    {
        analysePoints();
        pointsPending = false;
    }
    return sliceIntervalMs;
}
