#include "BiquadCascade.h"

namespace
{
    /** One channel's pass through N sections; the two-channel form interleaves two of these. */
    template <int N>
    struct Lane
    {
        float s1[N], s2[N];

        void load (float* const* st) noexcept
        {
            for (int k = 0; k < N; ++k) { s1[k] = st[k][0]; s2[k] = st[k][1]; }
        }

        void store (float* const* st) noexcept
        {
            for (int k = 0; k < N; ++k)
            {
                juce::dsp::util::snapToZero (s1[k]); st[k][0] = s1[k];
                juce::dsp::util::snapToZero (s2[k]); st[k][1] = s2[k];
            }
        }

        float run (float x, const float (&c)[N][5]) noexcept
        {
            for (int k = 0; k < N; ++k)
            {
                const float y = (x * c[k][0]) + s1[k];
                s1[k] = (x * c[k][1]) - (y * c[k][3]) + s2[k];
                s2[k] = (x * c[k][2]) - (y * c[k][4]);
                x = y;
            }
            return x;
        }
    };

    template <int N>
    void runSections (float* const* channels, int numChannels, int n, const float* const* coefficients,
                      float* (*states)[BiquadCascade::maxSections])
    {
        float c[N][5];
        for (int k = 0; k < N; ++k)
            for (int j = 0; j < 5; ++j)
                c[k][j] = coefficients[k][j];

        int ch = 0;
        for (; ch + 1 < numChannels; ch += 2)
        {
            Lane<N> a, b;
            a.load (states[ch]);
            b.load (states[ch + 1]);
            float* x0 = channels[ch];
            float* x1 = channels[ch + 1];
            for (int i = 0; i < n; ++i)
            {
                x0[i] = a.run (x0[i], c);
                x1[i] = b.run (x1[i], c);
            }
            a.store (states[ch]);
            b.store (states[ch + 1]);
        }

        if (ch < numChannels)
        {
            Lane<N> a;
            a.load (states[ch]);
            float* x0 = channels[ch];
            for (int i = 0; i < n; ++i)
                x0[i] = a.run (x0[i], c);
            a.store (states[ch]);
        }
    }
}

void BiquadCascade::prepare (int numChannels)
{
    numStateChannels = juce::jmax (0, numChannels);
    states.allocate ((size_t) (numStateChannels * maxSections * 2) + 1, true);
}

void BiquadCascade::reset() noexcept
{
    if (numStateChannels > 0)
        juce::FloatVectorOperations::clear (states.getData(), numStateChannels * maxSections * 2);
}

bool BiquadCascade::isSectionSilent (int section) const noexcept
{
    for (int ch = 0; ch < numStateChannels; ++ch)
    {
        const float* s = states.getData() + (ch * maxSections + section) * 2;
        if (s[0] != 0.0f || s[1] != 0.0f)
            return false;
    }
    return true;
}

void BiquadCascade::process (const juce::dsp::AudioBlock<float>& block, const float* const* coefficients,
                             const int* sections, int numActive) noexcept
{
    const int numChannels = juce::jmin ((int) block.getNumChannels(), numStateChannels);
    const int n = (int) block.getNumSamples();
    if (numChannels <= 0 || n <= 0 || numActive <= 0)
        return;

    // A few channels per pass, each with its state pointers in the order the sections run.
    constexpr int channelsPerPass = 8;
    for (int first = 0; first < numChannels; first += channelsPerPass)
    {
        const int count = juce::jmin (channelsPerPass, numChannels - first);
        float* channels[channelsPerPass] {};
        float* statePointers[channelsPerPass][maxSections] {};
        for (int ch = 0; ch < count; ++ch)
        {
            channels[ch] = block.getChannelPointer ((size_t) (first + ch));
            for (int k = 0; k < numActive; ++k)
                statePointers[ch][k] = stateOf (first + ch, sections[k]);
        }

        switch (numActive)
        {
            case 1:  runSections<1> (channels, count, n, coefficients, statePointers); break;
            case 2:  runSections<2> (channels, count, n, coefficients, statePointers); break;
            default: runSections<3> (channels, count, n, coefficients, statePointers); break;
        }
    }
}
