#pragma once

#include <juce_dsp/juce_dsp.h>

/** The phase generator of the modulation engines: a running phase in [0, 1) advanced at a rate in Hz,
    with a start-phase offset and an optional offset of the second channel. ModPhaseCore works in float,
    ModPhaseCoreD (the step LFO's) in double. */
template <typename T>
struct BasicModPhaseCore
{
    using Block = juce::dsp::AudioBlock<T>;

    bool sync = false;
    juce::Array<T> scratch;                    // phases of a gliding block, built before they are copied out
    juce::SmoothedValue<T, juce::ValueSmoothingTypes::Linear> rate { T (0.1) };
    T sampleRate = T (48000), invSampleRate = T (1) / T (48000), samplesPerBeat = T (24000), bpm = T (120);
    T phase = 0, phaseOffset = 0;
    std::atomic<T> stereoOffset { T (0) };

    static constexpr int maxScratch = 4096;

    /** Allocates; not on the audio thread. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = juce::jmax ((T) spec.sampleRate, T (1000));
        invSampleRate = T (1) / sampleRate;
        rate.reset ((double) sampleRate, 0.01);   // floor(rate x 0.01) steps, in double: 441 at 44.1 kHz
        scratch.resize (juce::jlimit (16, maxScratch, (int) spec.maximumBlockSize));
        phase = 0;
        samplesPerBeat = sampleRate * T (60) / bpm;
    }

    void setRateNow (T hz) noexcept      { rate.setCurrentAndTargetValue (hz); }
    void glideRateTo (T hz) noexcept     { rate.setTargetValue (hz); }

    /** Sets the phase from the host position when the core follows the tempo. */
    void syncTo (double ppqPosition) noexcept
    {
        if (! sync)
            return;
        const auto x = (double) invSampleRate * (double) rate.getTargetValue() * (double) samplesPerBeat * ppqPosition;
        phase = (T) (x - std::floor (x));
    }

    /** Fills channel 0 (and 1 of a two-channel block) with n phases from the block's start and
        returns whether the phase wrapped. n is limited to the block's length. */
    bool generate (Block& block, int n) noexcept
    {
        n = juce::jmin (n, (int) block.getNumSamples());
        if (n <= 0 || block.getNumChannels() == 0)
            return false;

        const T entry = phase;
        const T so = stereoOffset.load();

        if (! rate.isSmoothing())
        {
            const T inc = rate.getTargetValue() * invSampleRate;
            T* out0 = block.getChannelPointer (0);
            T* out1 = block.getNumChannels() == 2 && so != 0 ? block.getChannelPointer (1) : nullptr;
            const bool writes = so == 0 || block.getNumChannels() <= 2;
            T ph = phase;

            for (int i = 0; i < n; ++i)
            {
                const T v = phaseOffset == 0 ? ph : wrap (ph + phaseOffset);
                if (writes)
                    out0[i] = v;
                if (out1 != nullptr)
                    out1[i] = wrap (v + so);
                ph = wrap (ph + inc);
            }

            if (so == 0 && block.getNumChannels() >= 2)
                juce::FloatVectorOperations::copy (block.getChannelPointer (1), out0, n);

            phase = wrap (entry + (T) n * inc);
            // A block that runs through a whole cycle ends where it began and has wrapped all the same.
            return entry > phase || (double) entry + (double) n * (double) inc > 1.0;
        }

        // While the rate glides the phase advances by each sample's rate; a block longer than the
        // scratch is built and copied out slice by slice.
        bool wrapped = false;
        for (int done = 0; done < n;)
        {
            const int len = juce::jmin (n - done, scratch.size());
            if (len <= 0)
                return wrapped;
            T* s = scratch.getRawDataPointer();
            for (int i = 0; i < len; ++i)
            {
                s[i] = phaseOffset == 0 ? phase : wrap (phase + phaseOffset);
                const T next = wrap (phase + rate.getNextValue() * invSampleRate);
                wrapped = wrapped || next < phase;
                phase = next;
            }

            if (block.getNumChannels() == 2 && so > 0)
            {
                juce::FloatVectorOperations::copy (block.getChannelPointer (0) + done, s, len);
                T* out1 = block.getChannelPointer (1) + done;
                for (int i = 0; i < len; ++i)
                    out1[i] = wrap (s[i] + so);
            }
            else
            {
                for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
                    juce::FloatVectorOperations::copy (block.getChannelPointer (ch) + done, s, len);
            }
            done += len;
        }
        return wrapped;
    }

    static T wrap (T x) noexcept { return (T) std::fmod ((double) x, 1.0); }
};

using ModPhaseCore = BasicModPhaseCore<float>;
using ModPhaseCoreD = BasicModPhaseCore<double>;
