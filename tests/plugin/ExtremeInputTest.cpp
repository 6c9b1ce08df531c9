// Extreme input (NaN, infinities, huge values, denormals, DC) on the main input or the side chain must
// neither escape the processor nor stay in the chain.
#include "support/ProcessorFixture.h"
#include <limits>

namespace
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 512;

    struct Signal
    {
        int badChannel = -1;  // 0/1 main, 2 side chain; -1 none
        float badValue = 0.0f;
    };

    /** Renders `seconds` of a sine (and a side-chain sine), with one block at blockIndex carrying badValue. */
    juce::AudioBuffer<float> render (QvtesselAudioProcessor& p, double seconds, int badBlock, Signal s)
    {
        const int total = (int) (rate * seconds);
        juce::AudioBuffer<float> out (2, total);
        out.clear(); // the tail past the last whole block is never rendered
        juce::AudioBuffer<float> block (3, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0, index = 0; start + blockSize <= total; start += blockSize, ++index)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float t = (float) (start + i) / (float) rate;
                block.setSample (0, i, 0.4f * std::sin (t * 2.0f * 440.0f * juce::MathConstants<float>::pi));
                block.setSample (1, i, 0.4f * std::sin (t * 2.0f * 330.0f * juce::MathConstants<float>::pi));
                block.setSample (2, i, 0.5f * std::sin (t * 2.0f * 3.0f * juce::MathConstants<float>::pi));
            }
            if (index == badBlock && s.badChannel >= 0)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (s.badChannel, i, s.badValue);

            p.processBlock (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, block, ch, 0, blockSize);
        }
        return out;
    }

    void configure (QvtesselAudioProcessor& p)
    {
        p.prepareToPlay (rate, blockSize);
        for (const auto& [id, value] : { std::pair { "simpl_fb", 0.7f }, { "ducker_onoff", 1.0f }, { "ducker_sc", 1.0f },
                                         { "eq_onoff", 1.0f }, { "master_lim", 1.0f } })
            qvtest::setRaw (p, id, value);
    }

    double rms (const juce::AudioBuffer<float>& b, int start, int n)
    {
        double sum = 0.0;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = start; i < start + n; ++i)
                sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
        return std::sqrt (sum / (b.getNumChannels() * n));
    }
}

TEST (ExtremeInput, OutputStaysBoundedAndTheChainRecovers)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { const char* name; Signal signal; };
    const Case cases[] = {
        { "NaN main left", { 0, nan } }, { "+Inf main right", { 1, inf } }, { "-Inf main left", { 0, -inf } },
        { "1e30 main left", { 0, 1.0e30f } }, { "-1e30 main right", { 1, -1.0e30f } },
        { "denormal main left", { 0, 1.0e-40f } }, { "DC main right", { 1, 1.0f } },
        { "NaN side chain", { 2, nan } }, { "Inf side chain", { 2, inf } }, { "1e30 side chain", { 2, 1.0e30f } },
        { "denormal side chain", { 2, -1.0e-40f } },
    };

    QvtesselAudioProcessor reference;
    configure (reference);
    const auto clean = render (reference, 5.0, -1, {});

    for (const auto& c : cases)
    {
        QvtesselAudioProcessor p;
        configure (p);
        const auto out = render (p, 5.0, 40, c.signal); // the bad block comes after about 0.46 s

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i)) && std::abs (out.getSample (ch, i)) <= 20.0f)
                    << c.name << " ch " << ch << " sample " << i;

        // The last second sounds as it does in an instance that never saw the bad block.
        const int lastSecond = (int) rate * 4;
        const double expected = rms (clean, lastSecond, (int) rate - blockSize);
        const double actual = rms (out, lastSecond, (int) rate - blockSize);
        EXPECT_GT (expected, 0.01) << c.name;
        EXPECT_NEAR (actual, expected, expected * 0.1) << c.name;
    }
}
