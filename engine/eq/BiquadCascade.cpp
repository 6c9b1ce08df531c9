#include "BiquadCascade.h"

namespace
{
    /** Left and right as the two lanes of one vector register (the compiler keeps it in an SSE register):
        one instruction does both channels' step, each lane with the scalar arithmetic of its own. */
    typedef float Pair __attribute__ ((vector_size (8)));

    /** One pass through N sections, for a single channel (float) or a channel pair (Pair). Each section is
        the transposed direct form II of the framework's order-2 filter, in its operation order. */
    template <typename Value, int N>
    struct Lane
    {
        Value c[N][5];
        Value s1[N], s2[N];

        Value run (Value x) noexcept
        {
            for (int k = 0; k < N; ++k)
            {
                const Value y = (x * c[k][0]) + s1[k];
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
        auto snapped = [] (float v) { juce::dsp::util::snapToZero (v); return v; };

        int ch = 0;
        for (; ch + 1 < numChannels; ch += 2)
        {
            Lane<Pair, N> lane;
            for (int k = 0; k < N; ++k)
            {
                for (int j = 0; j < 5; ++j)
                    lane.c[k][j] = Pair { coefficients[k][j], coefficients[k][j] };
                lane.s1[k] = Pair { states[ch][k][0], states[ch + 1][k][0] };
                lane.s2[k] = Pair { states[ch][k][1], states[ch + 1][k][1] };
            }

            float* x0 = channels[ch];
            float* x1 = channels[ch + 1];
            for (int i = 0; i < n; ++i)
            {
                const Pair y = lane.run (Pair { x0[i], x1[i] });
                x0[i] = y[0];
                x1[i] = y[1];
            }

            for (int k = 0; k < N; ++k)
                for (int lr = 0; lr < 2; ++lr)
                {
                    states[ch + lr][k][0] = snapped (lane.s1[k][lr]);
                    states[ch + lr][k][1] = snapped (lane.s2[k][lr]);
                }
        }

        if (ch < numChannels)
        {
            Lane<float, N> lane;
            for (int k = 0; k < N; ++k)
            {
                for (int j = 0; j < 5; ++j)
                    lane.c[k][j] = coefficients[k][j];
                lane.s1[k] = states[ch][k][0];
                lane.s2[k] = states[ch][k][1];
            }

            float* x0 = channels[ch];
            for (int i = 0; i < n; ++i)
                x0[i] = lane.run (x0[i]);

            for (int k = 0; k < N; ++k)
            {
                states[ch][k][0] = snapped (lane.s1[k]);
                states[ch][k][1] = snapped (lane.s2[k]);
            }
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
