#include "OutputGate.h"

void OutputGate::prepare (double sampleRate) noexcept
{
    const float current = ramp.getCurrentValue(), target = ramp.getTargetValue();
    ramp.reset (sampleRate, (double) fadeSeconds);
    ramp.setCurrentAndTargetValue (current);
    ramp.setTargetValue (target);
}

void OutputGate::beginBlock (StateHandOver& road, int latency) noexcept
{
    // The count before the wait: a door counts itself waiting before it counts its state.
    statesAtBlockStart = road.statesHandedSoFar();
    const bool waiting = road.isWaiting();

    // Applied while no block had faded the output out after it (the host paused or called late): the
    // output starts again from silence, then fades in whole, whether or not the fade-in came meanwhile,
    // rather than play the new state at the gain the old one had.
    if (! waiting && statesAtBlockStart != fadedInAfter && ! road.isFadedOutAfter (statesAtBlockStart))
        ramp.setCurrentAndTargetValue (0.0f);

    if (const auto fadeIn = road.takeFadeIn())
    {
        fadedInAfter = fadeIn->statesHandedBefore;
        heldSamples = juce::jmax (0, latency);
        if (fadeIn->atFullGain)
        {
            // Nothing was heard since the host prepared the plug-in: the state plays from its first sample.
            ramp.setCurrentAndTargetValue (1.0f);
            heldSamples = 0;
        }
    }

    // Closed from a state's door until its own fade-in has been taken.
    if (waiting || statesAtBlockStart != fadedInAfter)
    {
        heldSamples = 0;
        ramp.setTargetValue (0.0f);
    }
    else if (heldSamples == 0)
    {
        ramp.setTargetValue (1.0f);
    }
}

void OutputGate::apply (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    int done = 0;
    if (heldSamples > 0)
    {
        // Heading for silence still, until the clear has come through.
        done = juce::jmin (heldSamples, n);
        ramp.applyGain (buffer, done);
        heldSamples -= done;
        if (heldSamples == 0)
            ramp.setTargetValue (1.0f);
    }

    if (done < n)
    {
        juce::AudioBuffer<float> rest (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), done, n - done);
        ramp.applyGain (rest, n - done);
    }
}

void OutputGate::endBlock (StateHandOver& road) noexcept
{
    if (isClosedAndSilent())
        road.markFadedOut (statesAtBlockStart);
}

int OutputGate::samplesToSilence (int n) const noexcept
{
    // A linear ramp heading for silence reaches it after as many samples as its countdown.
    if (ramp.getTargetValue() != 0.0f || ! ramp.isSmoothing())
        return n;
    return juce::jlimit (1, n, ramp.remainingSteps());
}

bool OutputGate::isClosedAndSilent() const noexcept
{
    return ramp.getCurrentValue() == 0.0f && ramp.getTargetValue() == 0.0f;
}
