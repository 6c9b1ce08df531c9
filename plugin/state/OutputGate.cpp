#include "OutputGate.h"

void OutputGate::prepare (double sampleRate) noexcept
{
    rate = sampleRate;
    ramp.setLength ((int) std::floor ((double) fadeSeconds * sampleRate));
}

void OutputGate::startStream() noexcept
{
    openAtOnce();
    heard = false;
}

void OutputGate::fadeOut() noexcept
{
    if (getPhase() == Phase::silent)
        return;
    heldSamples = 0;
    silentSamples = 0.0;
    if (ramp.getTargetValue() != 0.0f)
        ramp.setTargetValue (0.0f);
}

void OutputGate::fadeIn (int latency) noexcept
{
    ramp.setCurrentAndTargetValue (0.0f);
    heldSamples = juce::jmax (0, latency);
    if (heldSamples == 0)
        ramp.setTargetValue (1.0f);
}

void OutputGate::openAtOnce() noexcept
{
    heldSamples = 0;
    ramp.setCurrentAndTargetValue (1.0f);
}

void OutputGate::closeAtOnce() noexcept
{
    jassert (! heard);
    heldSamples = 0;
    silentSamples = 0.0;
    ramp.setCurrentAndTargetValue (0.0f);
}

int OutputGate::samplesToSilence (int n) const noexcept
{
    // A linear ramp heading for silence reaches it after as many samples as its countdown.
    if (getPhase() != Phase::fadingOut)
        return n;
    return juce::jlimit (1, n, ramp.remainingSteps());
}

void OutputGate::apply (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    if (ramp.getTargetValue() == 0.0f && ramp.getCurrentValue() == 0.0f)
        silentSamples += n;

    int done = 0;
    if (heldSamples > 0)
    {
        // Silent until what the switch cleared has come through the look-ahead.
        done = juce::jmin (heldSamples, n);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, done);
        heldSamples -= done;
        if (heldSamples == 0)
            ramp.setTargetValue (1.0f);
    }

    if (done < n)
    {
        juce::AudioBuffer<float> rest (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), done, n - done);
        ramp.applyGain (rest, n - done);
    }

    if (n > 0)
        heard = true;
}
