/*
 * Renders a control signal in 0..1 on the first output channel. renderBlock() lets the phase core
 * fill phaseBlock, looks those phases up in one shape table and passes the result through a fixed
 * chain of optional stages. Settings are polled from the shared parameter block at each render,
 * while parameterChanged() also applies some of them as they arrive. prepare() has to size the
 * work blocks first, because they cap the number of samples rendered.
 */
#include "QvMod_LfoEngine.h"

QvMod_LfoEngine::QvMod_LfoEngine (LfoParams* p, int unit) : params (p)
{
    setUnitIndex (unit);
    parameterIds = params->getParameterIds();
    // Drops the ids from iWidth on, so parameterChanged() finds no index for them and ignores
    // them; removeRange() clips a count that runs past the end.
    parameterIds.removeRange (LfoParams::iWidth, LfoParams::numIds);
    updateFromParams();
}

void QvMod_LfoEngine::updateFromParams()
{
    for (int k = 0; k < numWaves; ++k)
        buildShapeTable (tables[(size_t) k], waveShapeTypes[k]);
}

void QvMod_LfoEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    QvMod2_EngineBase::prepare (s);
    phaseBlock = Block (phaseStorage, 2, s.maximumBlockSize);
    jitterBuffer = Block (jitterStorage, 1, s.maximumBlockSize);
    jitter.prepare (s);
    core.prepare (s);
    smoother.sampleRate = (float) s.sampleRate;
    refreshRate();
    // Comes after the allocation because reset() clears jitterBuffer, whose new memory is not
    // zeroed.
    reset();
}

void QvMod_LfoEngine::reset()
{
    core.phase = 0.0f;
    jitterBuffer.clear();
}

void QvMod_LfoEngine::setBpm (float newBpm)
{
    QvMod2_EngineBase::setBpm (newBpm);
    // The floor of 10 keeps the division below finite for a tempo of zero or less.
    const float b = juce::jmax (newBpm, 10.0f);
    core.bpm = b;
    core.samplesPerBeat = core.sampleRate * 60.0f / b;
}

void QvMod_LfoEngine::syncPhase (float ppqPosition)
{
    core.syncTo ((double) ppqPosition);
}

float QvMod_LfoEngine::computeRateHz() const noexcept
{
    const float rate = params->rate.load();
    if (params->sync.load())
        return syncRateToHz (rate, core.bpm) * 1.0001f;
    // Interpolates between the logarithms of the limits: rate 0 gives 0.01 Hz, 0.5 about 0.447 Hz
    // and 1 gives 20 Hz.
    return (float) std::exp (std::log (0.01) + (std::log (20.0) - std::log (0.01)) * (double) rate);
}

void QvMod_LfoEngine::refreshRate() noexcept
{
    core.sync = params->sync.load();
    core.setRateNow (std::abs (computeRateHz()));
}

void QvMod_LfoEngine::setPhaseOffset (float value) noexcept
{
    if (value != core.phaseOffset)
        core.phaseOffset = juce::jlimit (0.0f, 0.9999f, value);
}

void QvMod_LfoEngine::parameterChanged (const juce::String& id, float value)
{
    switch (parameterIds.indexOf (id))
    {
        case LfoParams::iRate:   refreshRate(); break;
        case LfoParams::iSync:   core.sync = value > 0.0f; refreshRate(); break;
        case LfoParams::iPhase:  setPhaseOffset (value); break;
        case LfoParams::iJitter: jitter.setAmount (value); break;
        default: break;   // the other settings are read from the block at every rendered block
    }
}

void QvMod_LfoEngine::renderBlock (Block& out, Block&, Block&, float ppqPosition, bool isPlaying, int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) out.getNumSamples(), (int) phaseBlock.getNumSamples());
    if (n <= 0 || out.getNumChannels() == 0)
        return;

    // Without sync the phase simply runs on from the previous block, whether or not the host
    // plays.
    if (isPlaying && params->sync.load())
        syncPhase (ppqPosition);

    setPhaseOffset (params->phase.load());
    core.generate (phaseBlock, n);
    // Runs after generate(), so a rate change first seen here shapes the phases of the next block.
    refreshRate();
    params->rateChanged.store (false);

    float* out0 = out.getChannelPointer (0);
    float* phase0 = phaseBlock.getChannelPointer (0);
    const int wave = params->wave.load();
    if (juce::isPositiveAndBelow (wave, numWaves))
        tables[(size_t) wave].process (phase0, out0, (size_t) n);
    else
        juce::FloatVectorOperations::clear (out0, n);   // a wave outside the tables selects no shape

    if (params->invert.load())
    {
        // The phases have been used by now, so their buffer serves as a block of ones for out = 1
        // - out.
        juce::FloatVectorOperations::fill (phase0, 1.0f, n);
        juce::FloatVectorOperations::subtract (out0, phase0, out0, n);
    }

    if (params->square.load())
        out.replaceWithProductOf (out, out);

    if (params->saturate.load())
    {
        // Doubling first drives the curve harder: an input of 1 ends near tanh(2), about 0.96.
        out.multiplyBy (2.0f);
        for (size_t ch = 0; ch < out.getNumChannels(); ++ch)
        {
            auto* d = out.getChannelPointer (ch);
            for (size_t i = 0; i < out.getNumSamples(); ++i)
                d[i] = juce::dsp::FastMathApproximations::tanh (d[i]);
        }
    }

    if (const float j = params->jitter.load(); j > 0.0f)
    {
        jitter.setAmount (j);
        float* sum = jitterBuffer.getChannelPointer (0);
        jitter.render (sum, n);
        juce::FloatVectorOperations::add (out0, sum, n);
    }

    if (const float s = params->smooth.load(); s > 0.0f)
    {
        smoother.setTime (SlewSmoother::timeFor (s));
        smoother.process (out);
    }

    if (const float w = params->width.load(); w != 1.0f)
    {
        // With w = 0.5, 0 becomes 0.25 and 1 becomes 0.75, while 0.5 stays put.
        out.multiplyBy (w);
        out.add ((1.0f - w) * 0.5f);
    }

    if (const float o = params->offset.load(); o != 0.0f)
        out.add (o);

    // Comes last because jitter and offset can push the signal outside 0..1.
    juce::FloatVectorOperations::clip (out0, out0, 0.0f, 1.0f, n);
    params->display.store ((double) core.phase);
}
