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
    if (const auto fadeIn = road.takeFadeIn())
    {
        fadedInAfter = *fadeIn;
        heldSamples = juce::jmax (0, latency);
    }

    // Closed from a state's door until its own fade-in has been taken.
    statesAtBlockStart = road.statesHandedSoFar();
    const bool waiting = road.isWaiting();
    if (waiting || statesAtBlockStart != fadedInAfter)
    {
        heldSamples = 0;
        // Applied while no block ran (a host that paused its blocks): the block after it starts from
        // silence rather than play the new state through a fade-out.
        if (! waiting && ! road.isFadedOutAfter (statesAtBlockStart))
            ramp.setCurrentAndTargetValue (0.0f);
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
    if (ramp.getCurrentValue() == 0.0f && ramp.getTargetValue() == 0.0f)
        road.markFadedOut (statesAtBlockStart);
}
