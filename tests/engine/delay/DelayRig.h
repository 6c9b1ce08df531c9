#pragma once

#include "engine/delay/QvTessel_SimpleDelayEngine.h"
#include <gtest/gtest.h>

namespace qvtest
{
    /** A simple delay (44.1 kHz and blocks of 64 unless told) at 120 bpm driven by parameter IDs, settled
        so that every ramp has reached its target before the signal under test arrives. */
    struct DelayRig
    {
        using Settings = std::initializer_list<std::pair<const char*, float>>;

        explicit DelayRig (Settings settings, int channels = 2, bool settle = true, double sampleRate = 44100.0,
                           int samplesPerBlock = 64)
            : blockSize (samplesPerBlock), numChannels (channels)
        {
            params.buildParameterIds();
            set (settings);
            engine = std::make_unique<QvTessel_SimpleDelayEngine> (&params);
            engine->prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) channels });
            engine->setTempo (120.0f);
            if (settle)
                render (silence (200 * blockSize));
        }

        void set (Settings settings)
        {
            for (const auto& [id, value] : settings)
                EXPECT_TRUE (params.handleParameter (id, value)) << id;
        }

        juce::AudioBuffer<float> render (juce::AudioBuffer<float> buffer)
        {
            for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
            {
                const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
                juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(),
                                                    (size_t) start, (size_t) n);
                engine->process (juce::dsp::ProcessContextReplacing<float> (block));
            }
            return buffer;
        }

        juce::AudioBuffer<float> silence (int numSamples) const
        {
            juce::AudioBuffer<float> b (numChannels, numSamples);
            b.clear();
            return b;
        }

        /** Renders an impulse of the given height on the chosen channels followed by silence. */
        juce::AudioBuffer<float> renderImpulse (int numSamples, float left, float right)
        {
            juce::AudioBuffer<float> in (channels(), numSamples);
            in.clear();
            in.setSample (0, 0, left);
            if (channels() > 1)
                in.setSample (1, 0, right);
            return render (in);
        }

        int channels() const { return numChannels; }

        const int blockSize;
        int numChannels;
        DelayModeParams params;
        std::unique_ptr<QvTessel_SimpleDelayEngine> engine;
    };

    /** The first sample index whose magnitude exceeds threshold, or -1. */
    inline int firstAbove (const juce::AudioBuffer<float>& b, int ch, float threshold, int from = 0)
    {
        for (int i = from; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (ch, i)) > threshold)
                return i;
        return -1;
    }

    /** Root mean square of a channel over [start, start + length). */
    inline double rms (const juce::AudioBuffer<float>& b, int ch, int start, int length)
    {
        double sum = 0.0;
        for (int i = start; i < start + length; ++i)
            sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
        return std::sqrt (sum / length);
    }

    /** A sine burst of the given frequency and amplitude, placed at the start of an otherwise silent buffer. */
    inline juce::AudioBuffer<float> sineBurst (int channels, int numSamples, int burstLength, double hz, float left, float right)
    {
        juce::AudioBuffer<float> b (channels, numSamples);
        b.clear();
        for (int i = 0; i < burstLength; ++i)
        {
            const auto s = (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / 44100.0);
            b.setSample (0, i, left * s);
            if (channels > 1)
                b.setSample (1, i, right * s);
        }
        return b;
    }
}
