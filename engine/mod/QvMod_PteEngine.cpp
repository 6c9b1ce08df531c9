/*
 * Plays a user-supplied table as a control signal. At each block renderBlock() first takes over a
 * new table if one is waiting, then copies the sync and rate settings, sets the phase core's rate
 * from them and reads the table at the generated phases. The engine works on its own copy of the
 * table, so playback continues unchanged until takeNewTable() reports another.
 */
#include "QvMod_PteEngine.h"

QvMod_PteEngine::QvMod_PteEngine (PteParams* p, int unit) : params (p)
{
    setUnitIndex (unit);
    updateFromParams();
}

void QvMod_PteEngine::updateFromParams()
{
    // The extra entry lets the interpolation read table[k + 1] at the last point. New entries are
    // zero, so the output is 0 until a first table is taken.
    working.resize (PteParams::numPoints + 1);
    working.set (PteParams::numPoints, working[PteParams::numPoints - 1]);
    scale = (float) (PteParams::numPoints - 1);
    setRate();
}

void QvMod_PteEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    QvMod2_EngineBase::prepare (s);
    core.prepare (s);
    core.phase = 0.0f;
    phaseBlock = Block (phaseStorage, 2, s.maximumBlockSize);
    phaseBlock.clear();
    setRate();
}

float QvMod_PteEngine::computeRateHz() const noexcept
{
    if (core.sync)
        return syncRateToHz (1.0f - syncRateNorm, core.bpm);
    // A free rate of 0.5 gives the geometric middle of the range, about 0.316 Hz.
    return (float) std::exp (std::log (0.01) + (std::log (10.0) - std::log (0.01)) * (double) freeRate);
}

void QvMod_PteEngine::setRate() noexcept
{
    core.setRateNow (std::abs (computeRateHz()));
}

void QvMod_PteEngine::setBpm (float newBpm)
{
    QvMod2_EngineBase::setBpm (newBpm);
    // A tempo of zero or less counts as 120, and one between 0 and 10 is raised to 10.
    const float b = newBpm > 0.0f ? juce::jmax (newBpm, 10.0f) : 120.0f;
    core.bpm = b;
    core.samplesPerBeat = core.sampleRate * 60.0f / b;
    if (core.sync)
        setRate();
}

void QvMod_PteEngine::syncPhase (float ppqPosition)
{
    core.syncTo ((double) ppqPosition);
}

void QvMod_PteEngine::renderBlock (Block& out, Block&, Block&, float ppqPosition, bool isPlaying, int, bool, int numSamples)
{
    if (params->takeNewTable (staging))
    {
        std::copy (staging.begin(), staging.end(), working.begin());
        working.set (PteParams::numPoints, staging[0]);
    }

    // Only the active mode's rate is copied; the other copy keeps its last value.
    core.sync = params->sync.load();
    if (core.sync)
        syncRateNorm = params->syncRate.load() / 27.0f;
    else
        freeRate = params->freeRate.load();
    setRate();

    if (isPlaying)
        syncPhase (ppqPosition);

    const int n = juce::jmin (numSamples, (int) out.getNumSamples(), (int) phaseBlock.getNumSamples());
    if (n <= 0 || out.getNumChannels() == 0)
        return;

    core.generate (phaseBlock, n);

    float* out0 = out.getChannelPointer (0);
    const float* ph = phaseBlock.getChannelPointer (0);
    const float* table = working.getRawDataPointer();
    for (int i = 0; i < n; ++i)
    {
        // Phase 0.5 gives e = 511.5, so the output lies halfway between points 511 and 512.
        const float e = scale * juce::jlimit (0.0f, 1.0f, ph[i]);
        const int k = juce::jmin ((int) e, PteParams::numPoints - 1);   // the wrap-around value is the last one read
        out0[i] = (table[k + 1] - table[k]) * (e - (float) k) + table[k];
    }

    // Starts at zero, so the first block reports. With blocks of 512 samples the next report comes
    // two blocks later.
    countdown -= n;
    if (countdown <= 0)
    {
        params->display.store ((double) (core.phase + random.nextFloat() * 0.00001f));
        countdown = reportInterval;
    }
}
