#pragma once

#include "ModPhaseCore.h"

/** The LFO's random-step deviation: a slow clock that ramps from one random value in -1..1 to the next
    over each of its cycles. */
struct LfoJitterUnit
{
    ModPhaseCore core;
    juce::HeapBlock<char> phaseStorage;
    juce::dsp::AudioBlock<float> phases;
    float lastPhase = 0.0f, previous = 0.0f, current = 0.0f;
    juce::Random random { 1 };
    float depth = 0.0f;

    LfoJitterUnit() { random.setSeedRandomly(); }

    /** Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        phases = juce::dsp::AudioBlock<float> (phaseStorage, 1, spec.maximumBlockSize);
        phases.clear();
        core.prepare (spec);
        random.setSeedRandomly();
    }

    /** Jitter amount 0..1 to the clock's rate (gliding) and the deviation's depth. */
    void setAmount (float jitter) noexcept
    {
        const float r = juce::jmax ((float) std::pow ((double) jitter, 2.5) * 100.0f, 0.0001f);
        core.glideRateTo (std::abs (r));
        depth = r * 0.0066666f;
    }

    /** Adds n deviation values into sum (which keeps its contents between blocks) and scales it by depth. */
    void render (float* sum, int n) noexcept
    {
        n = juce::jmin (n, (int) phases.getNumSamples());
        core.generate (phases, n);
        if (lastPhase > core.phase)
        {
            previous = current;
            current = (random.nextFloat() - 0.5f) * 2.0f;
        }

        const float* ph = phases.getChannelPointer (0);
        for (int i = 0; i < n; ++i)
        {
            const float v = (current - previous) * ph[i] + previous;
            sum[i] += std::isnan (v) ? 0.0f : v;
        }
        juce::FloatVectorOperations::multiply (sum, depth, n);
        lastPhase = core.phase;
    }
};
