#include "engine/eq/Qv3BandEQ.h"
#include <gtest/gtest.h>
#include <random>

namespace
{
    float fromDb (double dB) { return (float) std::pow (10.0, dB / 20.0); }

    struct Eq
    {
        Eq (double rate = 44100.0, int blockSize = 256) : rate (rate), blockSize (blockSize)
        {
            params.buildParameterIds();
            eq.prepare ({ rate, (juce::uint32) blockSize, 2 });
        }

        void set (const char* id, float v) { params.setParameter (id, v); }

        /** Processes the buffer in place in blocks of blockSize. */
        void run (juce::AudioBuffer<float>& b)
        {
            for (int start = 0; start < b.getNumSamples(); start += blockSize)
            {
                juce::dsp::AudioBlock<float> block (b);
                auto part = block.getSubBlock ((size_t) start, (size_t) std::min (blockSize, b.getNumSamples() - start));
                eq.process (juce::dsp::ProcessContextReplacing<float> (part));
            }
        }

        void runBlocks (int count)
        {
            juce::AudioBuffer<float> b (2, blockSize * count);
            b.clear();
            run (b);
        }

        /** Output over input amplitude of a steady sine (0 Hz: a constant, Nyquist: alternating signs). */
        double gainAt (double frequency)
        {
            const int n = (int) rate;
            juce::AudioBuffer<float> b (2, n);
            for (int i = 0; i < n; ++i)
                b.setSample (0, i, (float) std::cos (juce::MathConstants<double>::twoPi * frequency * i / rate));
            b.copyFrom (1, 0, b, 0, 0, n);
            run (b);

            // Project the second half onto cos and sin at the frequency.
            double c = 0.0, s = 0.0, cc = 0.0, ss = 0.0;
            for (int i = n / 2; i < n; ++i)
            {
                const double phase = juce::MathConstants<double>::twoPi * frequency * i / rate;
                c += b.getSample (0, i) * std::cos (phase);
                s += b.getSample (0, i) * std::sin (phase);
                cc += std::cos (phase) * std::cos (phase);
                ss += std::sin (phase) * std::sin (phase);
            }
            const double inPhase = c / cc, quadrature = ss > 1.0 ? s / ss : 0.0;
            return std::sqrt (inPhase * inPhase + quadrature * quadrature);
        }

        double lowShelfDcGain() const { return eq.getCoefficients (Qv3BandEQ::lowBand).getMagnitudeForFrequency (0.0, rate); }

        double rate;
        int blockSize;
        EqParams params;
        Qv3BandEQ eq { &params };
    };
}

TEST (EqParams, IdsAndSwitch)
{
    EqParams p;
    p.buildParameterIds();
    const auto& ids = p.getParameterIds();
    ASSERT_EQ (ids.size(), 31);
    const juce::StringArray head { "eq_onoff", "eq_low_freq", "eq_low_gain", "eq_mid_freq", "eq_mid_gain", "eq_high_freq", "eq_high_gain",
                                   "eq_low_gain_modsrc1", "eq_low_gain_modsrc2", "eq_low_gain_moddep1", "eq_low_gain_moddep2" };
    for (int i = 0; i < head.size(); ++i)
        EXPECT_EQ (ids[i], head[i]);
    EXPECT_EQ (ids[15], "eq_high_gain_modsrc1");
    EXPECT_EQ (ids[19], "eq_low_freq_modsrc1");
    EXPECT_EQ (ids[30], "eq_high_freq_moddep2");

    p.setParameter ("eq_onoff", 0.01f);   // any positive value switches on
    EXPECT_TRUE (p.isOn());
    p.setParameter ("eq_onoff", 0.0f);
    EXPECT_FALSE (p.isOn());

    p.setParameter ("eq_mid_freq_modsrc2", 5.0f);
    p.setParameter ("eq_mid_freq_moddep2", 1.0f);
    EXPECT_TRUE (p.targets[EqParams::tMidFreq].active.load());
    EXPECT_FALSE (p.targets[EqParams::tMidGain].active.load());
}

TEST (Eq, FlatAtTheMiddleOfEveryRange)
{
    Eq e (48000.0, 100);
    e.set ("eq_onoff", 1.0f);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    juce::AudioBuffer<float> in (2, 4000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < in.getNumSamples(); ++i)
            in.setSample (ch, i, dist (rng));
    auto out = in;
    e.run (out);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < in.getNumSamples(); ++i)
            ASSERT_NEAR (out.getSample (ch, i), in.getSample (ch, i), 2e-5f) << ch << " " << i;
}

TEST (Eq, BandGains)
{
    struct Case { const char* id; float value; double rate, frequency, dB; };
    const Case cases[] = {
        { "eq_low_gain",  1.0f, 44100.0, 0.0,      16.0 },   // the low shelf's DC gain
        { "eq_low_gain",  0.0f, 48000.0, 0.0,     -16.0 },
        { "eq_high_gain", 1.0f, 44100.0, 22050.0,  16.0 },   // the high shelf at Nyquist
        { "eq_mid_gain",  0.0f, 44100.0, 1100.0,  -16.0 },   // the dip at the mid band's centre, 220 x 25^0.5 Hz
        { "eq_mid_gain",  0.75f, 48000.0, 1100.0,   8.0 },
        { "eq_low_gain",  0.5f, 44100.0, 0.0,       0.0 },
    };
    for (const auto& c : cases)
    {
        Eq e (c.rate);
        e.set ("eq_onoff", 1.0f);
        e.set (c.id, c.value);
        e.runBlocks (20);
        EXPECT_NEAR (20.0 * std::log10 (e.gainAt (c.frequency)), c.dB, 0.02) << c.id << " " << c.value << " " << c.rate;
    }
}

TEST (Eq, HighBandTopFollowsTheSampleRate)
{
    // At its corner a shelf gives half its gain in dB: +8 dB of +16 marks where the shelf sits.
    struct Case { double rate, top; };
    for (const auto& c : { Case { 44100.0, 20000.0 }, Case { 32000.0, 15968.0 }, Case { 96000.0, 20000.0 } })
    {
        Eq e (c.rate);
        e.set ("eq_onoff", 1.0f);
        e.set ("eq_high_gain", 1.0f);
        e.set ("eq_high_freq", 1.0f);
        e.runBlocks (40);   // 38 glide steps at 96 kHz
        EXPECT_NEAR (e.eq.getMaxFrequency (Qv3BandEQ::highBand), c.top, 0.01) << c.rate;
        const auto& shelf = e.eq.getCoefficients (Qv3BandEQ::highBand);
        EXPECT_NEAR (20.0 * std::log10 (shelf.getMagnitudeForFrequency (c.top, c.rate)), 8.0, 0.05) << c.rate;   // float coefficients near Nyquist
    }
}

TEST (Eq, ChangesGlideOneStepPerBlock)
{
    struct Case { double rate; int blockSize, steps; };
    for (const auto& c : { Case { 44100.0, 1, 17 }, Case { 44100.0, 1024, 17 }, Case { 48000.0, 64, 19 }, Case { 96000.0, 32, 38 } })
    {
        Eq e (c.rate, c.blockSize);
        e.set ("eq_onoff", 1.0f);
        e.runBlocks (1);
        e.set ("eq_low_gain", 1.0f);
        for (int k = 1; k <= c.steps + 1; ++k)
        {
            e.runBlocks (1);
            const double x = 0.5 + 0.5 * std::min (k, c.steps) / c.steps;
            // Float coefficients lose some precision at DC; the steps are 4-6 % apart.
            ASSERT_NEAR (e.lowShelfDcGain(), fromDb (x * 32.0 - 16.0), 1e-2 * fromDb (x * 32.0 - 16.0)) << c.blockSize << " block " << k;
        }
    }
}

TEST (Eq, SwitchingOffFadesOutThenPassesAtFullLevel)
{
    // Switched off, the output fades to silence over 50 ms (2205 samples), stays silent to the end of the
    // block in which the fade ends, then passes unequalised at full level. From construction the switch is off.
    struct Case { int blockSize, firstFull; bool wasOn; };
    for (const auto& c : { Case { 64, 2240, false }, Case { 1, 2205, false }, Case { 64, 2240, true } })
    {
        Eq e (44100.0, c.blockSize);
        float eqGain = 1.0f;
        if (c.wasOn)
        {
            e.set ("eq_low_gain", 1.0f);
            e.set ("eq_onoff", 1.0f);
            eqGain = (float) e.gainAt (0.0);   // settles at +16 dB
            EXPECT_NEAR (eqGain, fromDb (16.0), 2e-3f * fromDb (16.0));
            e.set ("eq_onoff", 0.0f);
        }

        juce::AudioBuffer<float> b (2, 3000);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0f, 3000);
        e.run (b);
        for (int i = 0; i < 3000; ++i)
        {
            const float expected = i < 2205 ? 1.0f - (float) (i + 1) / 2205.0f : (i < c.firstFull ? 0.0f : 1.0f);
            if (! c.wasOn || i >= c.firstFull)
                ASSERT_NEAR (b.getSample (0, i), expected, 2e-4f) << c.blockSize << " " << c.wasOn << " " << i;
        }

        if (c.wasOn)
        {
            // The fade runs ahead of the shelf, which follows it with its own lag.
            EXPECT_NEAR (b.getSample (0, 0), eqGain, 0.01f * eqGain);
            EXPECT_NEAR (b.getSample (0, 1102), 0.5f * eqGain, 0.05f * eqGain);
            EXPECT_LT (std::abs (b.getSample (0, c.firstFull - 1)), 0.05f * eqGain);
        }
    }
}

TEST (Eq, SwitchingOnFadesInUnequalisedThenEngagesSettledBands)
{
    Eq e (44100.0, 64);
    e.runBlocks (40);                    // fade-out from construction done: off and bypassed
    e.set ("eq_low_gain", 1.0f);         // glides while off
    e.runBlocks (17);
    EXPECT_NEAR (e.lowShelfDcGain(), fromDb (16.0), 1e-3 * fromDb (16.0)); // float coefficients

    e.set ("eq_onoff", 1.0f);
    juce::AudioBuffer<float> b (2, 2240);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0f, 2240);
    e.run (b);
    for (int i = 0; i < 2240; ++i)
        ASSERT_NEAR (b.getSample (1, i), std::min (1.0f, (float) (i + 1) / 2205.0f), 1e-4f) << i;

    EXPECT_NEAR (20.0 * std::log10 (e.gainAt (0.0)), 16.0, 0.02);
}

TEST (Eq, NewSampleRateKeepsTheBandsWhereTheyWere)
{
    // Settled coefficients are remade for the new rate, so a shelf keeps its corner (half its dB there).
    Eq e (44100.0);
    e.set ("eq_onoff", 1.0f);
    e.set ("eq_low_gain", 1.0f);
    e.runBlocks (20);
    e.rate = 96000.0;
    e.eq.prepare ({ 96000.0, 256, 2 });
    const double corner = 25.0 * std::sqrt (20.0);   // low frequency 0.5
    EXPECT_NEAR (20.0 * std::log10 (e.gainAt (corner)), 8.0, 0.05);
}

TEST (Eq, EveryBandStaysBoundedAtEveryRate)
{
    // Every band at either end of its range, every gain at either end, on white noise: bounded and finite.
    // From 44.1 kHz up the ranges are the nominal ones, so nothing there changes.
    const char* ids[] = { "eq_low_freq", "eq_mid_freq", "eq_high_freq", "eq_low_gain", "eq_mid_gain", "eq_high_gain" };
    const float nominalTops[] = { 500.0f, 5500.0f };
    for (double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        for (int ends = 0; ends < 64; ++ends)
        {
            Eq e (rate, 64);
            e.set ("eq_onoff", 1.0f);
            for (int k = 0; k < 6; ++k)
                e.set (ids[k], (ends >> k) & 1 ? 1.0f : 0.0f);
            e.runBlocks (40);   // 38 glide steps at 96 kHz

            std::mt19937 rng ((unsigned) ends);
            std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
            juce::AudioBuffer<float> b (2, 8192);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    b.setSample (ch, i, dist (rng));
            e.run (b);

            float peak = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                {
                    ASSERT_TRUE (std::isfinite (b.getSample (ch, i))) << rate << " ends " << ends << " " << i;
                    peak = std::max (peak, std::abs (b.getSample (ch, i)));
                }
            EXPECT_LT (peak, 1000.0f) << rate << " ends " << ends;   // +48 dB (x251) where all three bands overlap
        }

        Eq e (rate);
        for (int b = 0; b < Qv3BandEQ::numBands; ++b)
        {
            const auto band = (Qv3BandEQ::Band) b;
            EXPECT_LT (e.eq.getMaxFrequency (band), 0.5 * rate) << rate << " band " << b;
            const float nominalTop = band == Qv3BandEQ::highBand ? std::min ((float) rate * 0.499f, 20000.0f) : nominalTops[b];
            if (rate >= 44100.0)
                EXPECT_EQ (e.eq.getMaxFrequency (band), nominalTop) << rate << " band " << b;
        }
    }
}

TEST (Eq, SettledBandsGiveTheFrameworksFiltersResultToTheBit)
{
    // Channels run in pairs as the lanes of one vector, an odd one alone; each must be what three of the
    // framework's filters give, one band after another, for every channel count and block size.
    for (const juce::uint32 channels : { 1u, 2u, 3u })
        for (const int blockSize : { 1, 61, 256 })
        {
            EqParams params;
            params.buildParameterIds();
            Qv3BandEQ eq (&params);
            eq.prepare ({ 48000.0, 256, channels });
            for (const auto& [id, v] : { std::pair { "eq_onoff", 1.0f }, { "eq_low_gain", 0.9f }, { "eq_mid_gain", 0.2f },
                                         { "eq_high_gain", 0.7f }, { "eq_mid_freq", 0.65f } })
                params.setParameter (id, v);

            // Silence until the glides and the switch's fade are over: the bands then start from rest.
            juce::AudioBuffer<float> b ((int) channels, 48000);
            b.clear();
            auto run = [&] (int numSamples)
            {
                for (int start = 0; start < numSamples; start += blockSize)
                {
                    juce::dsp::AudioBlock<float> block (b);
                    auto part = block.getSubBlock ((size_t) start, (size_t) std::min (blockSize, numSamples - start));
                    eq.process (juce::dsp::ProcessContextReplacing<float> (part));
                }
            };
            run (blockSize * (4800 / blockSize + 20));

            std::mt19937 rng (channels * 100 + (unsigned) blockSize);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
            for (int ch = 0; ch < (int) channels; ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    b.setSample (ch, i, noise (rng) * (i % 9000 < 6000 ? 1.0f : 1.0e-6f));
            const auto in = b;
            run (b.getNumSamples());

            for (int ch = 0; ch < (int) channels; ++ch)
            {
                juce::dsp::IIR::Filter<float> filters[3];
                for (int band = 0; band < 3; ++band)
                {
                    filters[band].coefficients = new juce::dsp::IIR::Coefficients<float> (eq.getCoefficients ((Qv3BandEQ::Band) band));
                    filters[band].prepare ({ 48000.0, 256, 1 });
                }

                auto expected = in;
                for (int start = 0; start < expected.getNumSamples(); start += blockSize)
                {
                    juce::dsp::AudioBlock<float> block (expected);
                    auto part = block.getSingleChannelBlock ((size_t) ch)
                                     .getSubBlock ((size_t) start, (size_t) std::min (blockSize, expected.getNumSamples() - start));
                    for (auto& f : filters)
                        f.process (juce::dsp::ProcessContextReplacing<float> (part));
                }

                for (int i = 0; i < b.getNumSamples(); ++i)
                    ASSERT_EQ (b.getSample (ch, i), expected.getSample (ch, i))
                        << channels << " channels, blocks of " << blockSize << ", channel " << ch << ", sample " << i;
            }
        }
}
