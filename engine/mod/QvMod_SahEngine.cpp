/*
 * Samples a moving source at the ticks of a second clock and holds the result. renderBlock() first
 * applies pending rate changes, then fills sourceValues from a shape table or with random numbers,
 * and finally lets the destination clock decide whether one of those values becomes the new held
 * value. The held value and both clocks carry over from block to block, so a tick is recognised by
 * comparing phases across blocks. prepare() must size the three work blocks before anything is
 * rendered.
 */
#include "QvMod_SahEngine.h"

QvMod_SahEngine::QvMod_SahEngine (SahParams* p, int unit) : params (p)
{
    setUnitIndex (unit);
    parameterIds = params->getParameterIds();
    updateFromParams();
}

void QvMod_SahEngine::updateFromParams()
{
    for (int k = 0; k < numShapes; ++k)
        buildShapeTable (tables[(size_t) k], sourceShapeTypes[k]);
}

void QvMod_SahEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    // Only the base class is prepared as mono; the clocks below get the caller's spec.
    auto mono = s;
    mono.numChannels = 1;
    QvMod2_EngineBase::prepare (mono);
    sourcePhases = Block (sourcePhaseStorage, 1, s.maximumBlockSize);
    sourceValues = Block (sourceValueStorage, 1, s.maximumBlockSize);
    destPhases = Block (destPhaseStorage, 1, s.maximumBlockSize);
    sourceValues.clear();
    sourceClock.prepare (s);
    destClock.prepare (s);
    sourceClock.phase = destClock.phase = 0.0f;
    // Starting at 1 makes a following phase below 1 look like a wrap, so the random source draws
    // values at its first block.
    lastSourcePhase = 1.0f;
    smoother.sampleRate = (float) s.sampleRate;
}

void QvMod_SahEngine::reset()
{
    // The held value is left alone, so the output goes on from the last sample taken.
    sourceClock.phase = destClock.phase = 0.0f;
    lastSourcePhase = 1.0f;
}

void QvMod_SahEngine::setBpm (float newBpm)
{
    QvMod2_EngineBase::setBpm (newBpm);
    const float b = juce::jmax (newBpm, 10.0f);
    for (auto* clock : { &sourceClock, &destClock })
    {
        clock->bpm = b;
        clock->samplesPerBeat = clock->sampleRate * 60.0f / b;
    }
}

void QvMod_SahEngine::syncPhase (float ppqPosition)
{
    sourceClock.syncTo ((double) ppqPosition);
    destClock.syncTo ((double) ppqPosition);
}

float QvMod_SahEngine::sourceHz (bool synced) const noexcept
{
    const float rate = params->sourceRate.load();
    // The free rate is exponential: 0 gives 0.01 Hz, 0.5 about 0.447 Hz and 1 gives 20 Hz.
    return synced ? syncRateToHz (rate, sourceClock.bpm) : 0.01f * std::pow (2000.0f, rate);
}

void QvMod_SahEngine::refreshSourceRate() noexcept
{
    sourceClock.glideRateTo (std::abs (sourceHz (params->sourceSync.load())));
}

void QvMod_SahEngine::refreshClocks() noexcept
{
    sourceClock.sync = params->sourceSync.load();
    destClock.sync = params->destSync.load();

    const float src = sourceClock.sync ? sourceHz (true) * 1.0001f : sourceHz (false);
    const float dstRate = params->destRate.load();
    // The destination range is wider: a free rate of 0.5 gives about 1.73 Hz.
    const float dst = destClock.sync ? syncRateToHz (dstRate, destClock.bpm) * 1.0001f : 0.01f * std::pow (30000.0f, dstRate);
    sourceClock.setRateNow (std::abs (src));
    destClock.setRateNow (std::abs (dst));
}

void QvMod_SahEngine::parameterChanged (const juce::String& id, float value)
{
    switch (parameterIds.indexOf (id))
    {
        case SahParams::iSourceRate:  refreshSourceRate(); break;
        case SahParams::iSourceSync:  sourceClock.sync = value > 0.0f; refreshSourceRate(); break;
        case SahParams::iSourcePhase:
            if (value != sourceClock.phaseOffset)
                sourceClock.phaseOffset = juce::jlimit (0.0f, 0.9999f, value);
            break;
        case SahParams::iDestRate:    refreshClocks(); break;
        case SahParams::iDestSync:    destClock.sync = value > 0.0f; refreshClocks(); break;
        default: break;   // wave and smoothing are read from the block at every rendered block
    }
}

void QvMod_SahEngine::renderBlock (Block& out, Block&, Block&, float ppqPosition, bool isPlaying, int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) out.getNumSamples(), (int) destPhases.getNumSamples());
    if (n <= 0 || out.getNumChannels() == 0)
        return;

    if (isPlaying)
        syncPhase (ppqPosition);
    // exchange() reads and clears the flag in one step, so a change arriving just afterwards stays
    // pending for the next block.
    if (params->sourceClockChanged.exchange (false))
        refreshSourceRate();
    // Runs second, so when both flags are set the rates set here replace the glide just started.
    if (params->destClockChanged.exchange (false))
        refreshClocks();

    float* values = sourceValues.getChannelPointer (0);
    const float waveValue = params->sourceWave.load();
    // Converting NaN or a huge float to int is undefined, so such values become -1. That matches
    // neither branch below, and sourceValues keeps its earlier contents.
    const int wave = std::isfinite (waveValue) && std::abs (waveValue) < 1000.0f ? (int) waveValue : -1;
    if (juce::isPositiveAndBelow (wave, numShapes))
    {
        const float offset = params->sourcePhase.load();
        if (offset != sourceClock.phaseOffset)
            sourceClock.phaseOffset = juce::jlimit (0.0f, 0.9999f, offset);
        sourceClock.generate (sourcePhases, n);
        tables[(size_t) wave].process (sourcePhases.getChannelPointer (0), values, (size_t) n);
    }
    else if (wave == randomWave)
    {
        sourceClock.phaseOffset = 0.0f;
        sourceClock.generate (sourcePhases, n);
        // A lower phase than at the previous block's end means the source clock has wrapped. Until
        // the next wrap the same random values stay in the buffer, and ticks sample from them.
        if (lastSourcePhase > sourceClock.phase)
        {
            random.setSeedRandomly();
            for (int i = 0; i < n; ++i)
                values[i] = random.nextFloat();
        }
        lastSourcePhase = sourceClock.phase;
    }

    destClock.generate (destPhases, n);
    float* out0 = out.getChannelPointer (0);
    // Fills the whole block with the old value first; a tick then overwrites the part from its
    // position on.
    juce::FloatVectorOperations::fill (out0, juce::jmax (held, 0.0f), n);
    // A phase below the one stored at the end of the last block shows that the destination clock
    // has wrapped, which is the tick.
    const float p = destClock.phase;
    if (lastDestPhase > p)
    {
        // The tick's position from the phase gone past it; a clock standing still never ticks.
        const float inc = destClock.invSampleRate * destClock.rate.getTargetValue();
        const float since = inc > 0.0f ? std::fmod (p, 1.0f) / inc : 0.0f;
        // The comparison comes before the cast because a very slow clock can give a sample count
        // too large for int.
        const int k = juce::jlimit (0, n - 1, since < (float) n ? (int) since : n - 1);
        held = values[k];
        juce::FloatVectorOperations::fill (out0 + k, held, n - k);
    }
    lastDestPhase = p;

    if (const float s = params->smoothing.load(); s > 0.0f)
    {
        smoother.setTime (SlewSmoother::timeFor (s));
        // Smoothing covers just the n rendered samples and changes the output alone; held keeps
        // the unsmoothed value.
        auto used = out.getSubBlock (0, (size_t) n);
        smoother.process (used);
    }

    // The position can lie beyond this block, so it is wrapped first. With n = 480 one block
    // reports samples 0 and 256, the next 32 and 288.
    displayPosition %= n;
    params->display1.store (out0[displayPosition]);
    displayPosition = (displayPosition + displayStep) % n;
    params->display2.store (out0[displayPosition]);
    displayPosition += displayStep;
}
