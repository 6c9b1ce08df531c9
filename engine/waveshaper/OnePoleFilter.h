#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

/** A one-pole (trapezoidal) low- or high-pass for up to two channels. States within +-1e-8 are flushed to 0.
    Channels beyond the second pass unfiltered. */
class OnePoleFilter
{
public:
    static constexpr size_t maxChannels = 2;

    /** Rates below 1000 Hz count as 1000 Hz; a cutoff at or above Nyquist is held just below it,
        where the coefficient would otherwise make the filter unstable. Allocates nothing. */
    void setCutoff (float cutoffHz, double sampleRate) noexcept
    {
        const double rate = juce::jmax (1000.0, sampleRate);
        const double fc = juce::jmin ((double) cutoffHz, 0.49 * rate);
        const double g = std::tan (juce::MathConstants<double>::pi * fc / rate);
        coefficient = (float) (g / (1.0 + g));
    }

    void reset() noexcept { state.fill (0.0f); }

    void processLowPass (juce::dsp::AudioBlock<float>& block) noexcept
    {
        forEachSample (block, [] (float, float lp) { return lp; });
    }

    void processHighPass (juce::dsp::AudioBlock<float>& block) noexcept
    {
        forEachSample (block, [] (float x, float lp) { return x - lp; });
    }

    float getCoefficient() const noexcept { return coefficient; }

private:
    template <typename Output>
    void forEachSample (juce::dsp::AudioBlock<float>& block, Output output) noexcept
    {
        const auto channels = juce::jmin (block.getNumChannels(), maxChannels);
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* data = block.getChannelPointer (ch);
            float s = state[ch];
            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                const float x = data[i];
                const float v = (x - s) * coefficient;
                const float lp = v + s;
                s = lp + v;
                if (std::abs (s) <= 1.0e-8f)
                    s = 0.0f;
                data[i] = output (x, lp);
            }
            state[ch] = s;
        }
    }

    float coefficient = 0.0f;
    std::array<float, maxChannels> state {};
};
