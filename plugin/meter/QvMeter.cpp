#include "QvMeter.h"

QvMeter::QvMeter()
{
    points.calloc (bufferSize);
}

void QvMeter::pushPoints (const float* samples, int numSamples) noexcept
{
    const juce::ScopedLock sl (pointLock);
    const int n = juce::jmin (numSamples, bufferSize - numPoints);
    if (n > 0 && samples != nullptr)
    {
        juce::FloatVectorOperations::copy (points + numPoints, samples, n);
        numPoints += n;
    }
}

int QvMeter::takePoints (float* dest, int maxSamples) noexcept
{
    const juce::ScopedLock sl (pointLock);
    const int n = juce::jmin (numPoints, maxSamples);
    juce::FloatVectorOperations::copy (dest, points, n);
    numPoints = 0;
    return n;
}
