#include "OutputGate.h"

void OutputGate::prepare (double sampleRate) noexcept
{
    const float current = ramp.getCurrentValue(), target = ramp.getTargetValue();
    ramp.reset (sampleRate, (double) fadeSeconds);
    ramp.setCurrentAndTargetValue (current);
    ramp.setTargetValue (target);
    holdLimitSamples = sampleRate * FadeOutWait::limitMs / 1000.0;
    heardSincePrepare = false;
}

OutputGate::FadeInStart OutputGate::beginBlock (StateHandOver& road, const OutputSilence& silence, int latency) noexcept
{
    // The count before the wait: a door counts itself waiting before it counts its state.
    statesAtBlockStart = road.statesHandedSoFar();
    const bool waiting = road.isWaiting();
    const bool givenUp = silence.isGivenUpFor (statesAtBlockStart);

    auto fadeIn = road.takeFadeIn();
    if (fadeIn.has_value() && fadeIn->statesHandedBefore == fadedInAfter)
        fadeIn.reset();   // the output played on already when that fade-in was late: it plays as it is
    else if (! fadeIn.has_value() && ! waiting && givenUp)
        fadedInAfter = statesAtBlockStart;   // applied, but its fade-in did not come within the bound

    // Applied while no block had faded the output out after it (the host paused or called late): the
    // output starts again from silence, then fades in whole, whether or not the fade-in came meanwhile,
    // rather than play the new state at the gain the old one had. Applied at its door while a block ran
    // (the host started playing during the application), it goes on from where that block left it.
    atOnceUnderWay = road.wasAppliedAtOnce (statesAtBlockStart);
    const bool ranDuringApplication = atOnceUnderWay && heardDuringAtOnce == statesAtBlockStart;
    if (! waiting && statesAtBlockStart != fadedInAfter && ! silence.isFadedOutAfter (statesAtBlockStart)
        && ! ranDuringApplication)
        ramp.setCurrentAndTargetValue (0.0f);

    auto start = FadeInStart::none;
    if (fadeIn.has_value())
    {
        fadedInAfter = fadeIn->statesHandedBefore;
        heldSamples = juce::jmax (0, latency);
        start = FadeInStart::fromLevel;
        if (fadeIn->atFullGain && ! heardSincePrepare)
        {
            // Nothing was heard since the host prepared the plug-in: the state plays from its first sample.
            ramp.setCurrentAndTargetValue (1.0f);
            heldSamples = 0;
            start = FadeInStart::atFullGain;
        }
    }

    // Closed from a state's door until its own fade-in has been taken, unless the silence was given up.
    if ((waiting || statesAtBlockStart != fadedInAfter) && ! givenUp)
    {
        heldSamples = 0;
        ramp.setTargetValue (0.0f);
    }
    else if (heldSamples == 0)
    {
        ramp.setTargetValue (1.0f);
    }
    return start;
}

void OutputGate::apply (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    // The samples of these that sound: none where held silent, those before a fade-out reaches silence.
    const bool closing = ramp.getTargetValue() == 0.0f && heldSamples == 0;
    const int sounding = ! closing ? n : ramp.isSmoothing() ? juce::jmin (n, ramp.remainingSteps()) : 0;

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

    if (n > 0)
    {
        heardSincePrepare = true;
        heardDuringAtOnce = atOnceUnderWay ? std::optional (statesAtBlockStart) : std::nullopt;
    }
    silentSamples = isClosedAndSilent() ? silentSamples + (n - sounding) : 0.0;
}

void OutputGate::endBlock (OutputSilence& silence, bool realtime) noexcept
{
    const auto markedBefore = std::exchange (markedFor, std::nullopt);
    if (! isClosedAndSilent())
        return;

    silence.markFadedOut (statesAtBlockStart);
    markedFor = statesAtBlockStart;

    // Given up only where the message thread has had at least the interval between two calls to claim the
    // silence marked, so a host whose blocks are longer than the bound still has its states applied.
    if (realtime && markedBefore == statesAtBlockStart && holdLimitSamples > 0.0 && silentSamples >= holdLimitSamples)
        silence.giveUp (statesAtBlockStart);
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
