/*
 * Plays a 16-step sequence in which each step has its own shape, level, on switch and rate. In
 * renderBlock() the clock core yields a phase over 16 steps, swing bends it, and its last value
 * decides the raw step, which stepOfSequence() maps to a step of the pattern. The step core then
 * supplies the phase that drives the shape table, restarted inside the block where the step
 * changes. Rates flow from tempo and speed through updateSpeed() into baseRate, which
 * setStepRate() falls back on.
 */
#include "QvMod_StepLfoEngine.h"

// The stored speed is an index into this table, so the order matters. At 120 bpm entry 9, { 4, 1
// }, gives 2 Hz, or half a second per step.
const QvMod_StepLfoEngine::NoteRate QvMod_StepLfoEngine::speedTable[numSpeeds] = {
    { 32, 1 }, { 16, 1.5 }, { 32, 0.67 }, { 16, 1 }, { 8, 1.5 }, { 16, 0.67 }, { 8, 1 }, { 4, 1.5 }, { 8, 0.67 },
    { 4, 1 }, { 2, 1.5 }, { 4, 0.67 }, { 2, 1 }, { 1, 1.5 }, { 2, 0.67 }, { 1, 1 }, { 0.5, 1.5 }, { 1, 0.67 },
    { 0.5, 1 }, { 0.25, 1.5 }, { 0.5, 0.67 }, { 0.25, 1 }, { 0.125, 1 }, { 0.0625, 1 }, { 0.03125, 1 }
};

// Choices count from 1, with entry 0 belonging to choice 1. At 120 bpm choice 13 picks { 4, 1 }
// and runs at 2 Hz.
const QvMod_StepLfoEngine::NoteRate QvMod_StepLfoEngine::rateChoiceTable[numRateChoices] = {
    { 64, 1 }, { 32, 1.5 }, { 64, 0.67 }, { 32, 1 }, { 16, 1.5 }, { 32, 0.67 }, { 16, 1 }, { 8, 1.5 }, { 16, 0.67 },
    { 8, 1 }, { 4, 1.5 }, { 8, 0.67 }, { 4, 1 }, { 2, 1.5 }, { 4, 0.67 }, { 2, 1 }, { 1, 1.5 }, { 2, 0.67 },
    { 1, 1 }, { 0.5, 1.5 }, { 1, 0.67 }, { 0.5, 1 }, { 0.25, 1.5 }, { 0.5, 0.67 }, { 0.25, 1 }
};

namespace
{
    constexpr double stepsPerClock = 15.9995;   // not 16: a phase on a step boundary counts to the step before

    // The remainder of a negative number is negative in C++, so 16 is added before the second one:
    // -1 becomes 15.
    int wrapSteps (int x) noexcept { return ((x % 16) + 16) % 16; }
}

QvMod_StepLfoEngine::QvMod_StepLfoEngine (StepLfoParams* p, int unit) : params (p)
{
    setUnitIndex (unit);
    swing.setSwing (0.5f);
    updateFromParams();
    updateSpeed();
}

void QvMod_StepLfoEngine::updateFromParams()
{
    for (int j = 0; j < numShapes; ++j)
        buildShapeTable (tables[(size_t) j], stepShapeTypes[j]);
}

void QvMod_StepLfoEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    QvMod2_EngineBase::prepare (s);
    clockBlock = BlockD (clockStorage, 1, s.maximumBlockSize);
    stepBlock = BlockD (stepStorage, 1, s.maximumBlockSize);
    clockCore.prepare (s);
    // The clock is the core that syncPhase() aligns with the host position; the step core runs
    // free and is restarted by renderBlock().
    clockCore.sync = true;
    stepCore.prepare (s);
    stepCore.sync = false;
    updateSpeed();
}

void QvMod_StepLfoEngine::reset()
{
    cycleCounter = 0;
    // No raw step is -1, so the next block that is neither held nor retriggered sees a step
    // change.
    lastRawStep = -1;
    // Lies below the restarted phase, so the next block does not mistake the restart for a wrap.
    lastClockPhase = -1.0f;
    clockCore.phase = 0.0;
    resync = true;
}

void QvMod_StepLfoEngine::setBpm (float newBpm)
{
    QvMod2_EngineBase::setBpm (newBpm);
    const double b = juce::jmax ((double) newBpm, 10.0);
    for (auto* core : { &clockCore, &stepCore })
    {
        core->bpm = b;
        core->samplesPerBeat = core->sampleRate * 60.0 / b;
    }
    // Both rates derive from the tempo, so they are recomputed once the cores have the new bpm.
    updateSpeed();
}

void QvMod_StepLfoEngine::syncPhase (float ppqPosition)
{
    clockCore.syncTo ((double) ppqPosition);
}

void QvMod_StepLfoEngine::updateSpeed() noexcept
{
    const int speed = params->speed.load();
    // The rates already in use stay in force in that case.
    if (! juce::isPositiveAndBelow (speed, numSpeeds))
        return;   // a speed outside the table selects nothing

    const auto& s = speedTable[speed];
    // At 120 bpm the entry { 16, 1 } gives r = 8 steps per second.
    double r = 1.0 / ((60.0 / clockCore.bpm) * 4.0 / s.notes) * s.factor;
    if (! std::isfinite (r))
        r = 0.0000001;
    stepCore.glideRateTo (std::abs (r));
    baseRate = std::abs (r);
    // One clock cycle spans 16 steps, hence 1/16 of the step rate: 8 Hz per step makes a 0.5 Hz
    // clock.
    clockCore.glideRateTo (std::abs (r * 0.0625));
}

void QvMod_StepLfoEngine::updateRateChoices() noexcept
{
    const float b = (float) stepCore.bpm;
    for (int k = 0; k < StepLfoParams::numSteps; ++k)
    {
        const int c = params->rateChoice[(size_t) k].load() - 1;
        float hz = 0.0f;   // no choice (or one outside the table): the step runs at the base rate
        if (juce::isPositiveAndBelow (c, numRateChoices))
        {
            const auto& t = rateChoiceTable[c];
            hz = 1.0f / ((60.0f / b) * 4.0f / (float) t.notes) * (float) t.factor;
            if (! std::isfinite (hz))
                hz = 1.0f;
        }
        params->stepRate[(size_t) k].store (hz);
    }
    params->ratesChanged.store (false);
}

void QvMod_StepLfoEngine::setStepRate (int step) noexcept
{
    // Mode 0 takes the absolute rate prepared by updateRateChoices(); other modes scale the base
    // rate by the step's multiplier.
    double r = params->stepRateMode.load() == 0 ? (double) params->stepRate[(size_t) step].load()
                                                : baseRate * (double) params->rateMultiplier[(size_t) step].load();
    // Zero stands for no rate of its own, so the step follows the base rate.
    if (r == 0.0)
        r = baseRate;
    stepCore.glideRateTo (std::abs (r));
}

int QvMod_StepLfoEngine::stepOfSequence (int start, int position, int sizeSteps) const noexcept
{
    // sizeSteps must be at least 1, which renderBlock() ensures. With start 14 and size 4,
    // positions 0 to 3 give steps 14, 15, 0 and 1.
    const int inSequence = ((position % sizeSteps) + sizeSteps) % sizeSteps;
    return wrapSteps (start + inSequence);
}

void QvMod_StepLfoEngine::renderBlock (Block& out, Block&, Block&, float ppqPosition, bool isPlaying,
                                       int triggerOffset, bool holdStep, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) out.getNumSamples(), (int) clockBlock.getNumSamples());
    // While the host is stopped the block is returned untouched and no state advances.
    if (! isPlaying || n <= 0 || out.getNumChannels() == 0)
        return;

    if (resync)
        syncPhase (ppqPosition);
    if (params->speedChanged.load())
    {
        updateSpeed();
        params->speedChanged.store (false);
    }
    if (params->ratesChanged.load())
        updateRateChoices();

    // These are the settings of the step still sounding; the samples before a change in this block
    // use them.
    const int s0 = juce::jmax (currentStep, 0);
    int shape = params->shape[(size_t) s0].load();
    float level = params->level[(size_t) s0].load();
    bool on = params->on[(size_t) s0].load() > 0.0f;
    const int start = params->start.load();
    // The size is stored one less than the number of steps: 0 means one step and 15 means sixteen.
    const int sizeSteps = juce::jmax (params->size.load() + 1, 1);
    const bool swingActive = params->swing.load() != 0.5f;

    swing.setSwing (params->swing.load());

    double* clock = clockBlock.getChannelPointer (0);
    clockCore.generate (clockBlock, n);
    // A phase below that of the previous block means the clock has finished a cycle of 16 steps.
    if (lastClockPhase > clockCore.phase)
    {
        ++cycleCounter;
        resync = true;
    }
    lastClockPhase = (float) clockCore.phase;

    // Warps the phases after the wrap test, which uses the core's own unswung phase.
    if (swingActive)
        for (int i = 0; i < n; ++i)
            clock[i] = swing.apply (clock[i]);

    int rawStep = juce::jlimit (0, 15, (int) (clock[n - 1] * stepsPerClock));
    // Repeating the last raw step suppresses the change test further down, yet a retrigger still
    // takes effect because it is tested first.
    if (holdStep)
        rawStep = lastRawStep;

    bool changed = false;
    int changeAt = 0;
    if (triggerOffset != -1)
    {
        // A retrigger snaps the sequence to the nearest step boundary of the clock.
        const float u = std::fmod ((float) (clockCore.phase + 0.001), 1.0f);
        const float y = u * 16.001f;
        float f = std::fmod (y, 1.0f);
        // Just below a boundary the fraction is near 1, so it is turned into the distance to that
        // boundary: 0.95 becomes 0.05.
        if (f > 0.9f)
            f = 1.0f - f;
        const int m = (int) std::floor (y + 0.5f);
        cycleCounter = 0;
        lastRawStep = m;
        currentStep = stepOfSequence (start, m, sizeSteps);
        // Restarts the step in this block just when the boundary is close. Phase 0.254 plus 0.001
        // gives y = 4.08 and f = 0.08, so step 4 restarts at the trigger's offset.
        if (f < 0.15f)
        {
            changed = true;
            changeAt = juce::jlimit (0, n - 1, triggerOffset);
        }
        else
        {
            changeAt = -1;
        }
    }
    else if (rawStep != lastRawStep)
    {
        int reference = lastRawStep;
        for (int i = 0; i < n; ++i)
        {
            const int d = (int) std::floor (juce::jmax (clock[i], 0.0) * stepsPerClock);
            if (d != reference)
            {
                changed = true;
                reference = rawStep;
                lastRawStep = rawStep;
                // A boundary at sample 100 puts the change at 70, and one at sample 20 is limited
                // to 0.
                changeAt = juce::jlimit (0, n - 1, i - 30);   // the change leads the boundary by 30 samples
            }
        }
        // Counting whole cycles lets a pattern run on across the clock's wrap: with size 12 and
        // start 0, the second cycle begins at 16 % 12 = 4.
        currentStep = stepOfSequence (start, cycleCounter * 16 + rawStep, sizeSteps);
    }

    setStepRate (currentStep);
    stepCore.generate (stepBlock, n);

    float* out0 = out.getChannelPointer (0);
    const double* stepPhase = stepBlock.getChannelPointer (0);
    for (int i = 0, j = 0; i < n; ++i, ++j)
    {
        if (changed && i == changeAt)
        {
            shape = params->shape[(size_t) currentStep].load();
            level = params->level[(size_t) currentStep].load();
            on = params->on[(size_t) currentStep].load() > 0.0f;
            // The phases are regenerated from the start of stepBlock, so j returns to 0 while i
            // keeps its place in the output. The overwritten entries have already been read.
            j = 0;
            setStepRate (currentStep);
            stepCore.phase = 0.0;
            // Just the rest of the block is generated, which leaves the step core's phase right
            // for the next block.
            stepCore.generate (stepBlock, n - changeAt);
        }

        const bool sounds = on && juce::isPositiveAndBelow (shape, numShapes);   // a shape outside the tables is silent
        out0[i] = sounds ? tables[(size_t) shape].processSample ((float) stepPhase[j]) * level : 0.0f;
    }

    params->display.store (currentStep);
}
