#include "engine/master/QvDucker_Engine.h"
#include <gtest/gtest.h>

namespace
{
    // The knob curve and the figures that follow from it, written from the formulas.
    double curve (double v)            { return (std::pow (20.0, v) - 1.0) / 19.0; }
    double onsetDb (double sens)       { return -40.0 - 20.0 * std::log10 (curve (sens) * 1.95); }
    double attackMs (double v)         { return curve (v) * 497.0 + 3.0; }
    double releaseMs (double v)        { return curve (v) * 1970.0 + 30.0; }
    const double slope = 1.0 - std::log (92.08) / std::log (101.0);
    float fromDb (double dB)           { return (float) std::pow (10.0, dB / 20.0); }

    /** A ducker with its parameter block, fed a constant wet level of 1 so the output is the gain. */
    struct Ducker
    {
        explicit Ducker (double rate = 44100.0, int blockSize = 256)
        {
            params.buildParameterIds();
            set ("ducker_onoff", 1.0f);
            engine.prepare ({ rate, (juce::uint32) blockSize, 2 });
            this->blockSize = blockSize;
        }

        void set (const char* id, float v) { params.setParameter (id, v); }

        /** Runs n samples of a constant stereo dry key (and a side chain of sideChannels channels)
            and returns the wet gain of every sample. */
        std::vector<float> run (int n, float dryLeft, float dryRight, float side = 0.0f, int sideChannels = 1, int wetChannels = 2)
        {
            return play (std::vector<float> ((size_t) n, dryLeft), dryRight, side, sideChannels, wetChannels);
        }

        /** The same with the dry key's left channel given sample by sample. */
        std::vector<float> play (const std::vector<float>& dryLeft, float dryRight = 0.0f, float side = 0.0f,
                                 int sideChannels = 1, int wetChannels = 2)
        {
            const int n = (int) dryLeft.size();
            std::vector<float> gains;
            for (int done = 0; done < n; done += blockSize)
            {
                const int len = std::min (blockSize, n - done);
                juce::AudioBuffer<float> wet (wetChannels, len), dry (2, len), sc (sideChannels, len);
                for (int ch = 0; ch < wetChannels; ++ch) juce::FloatVectorOperations::fill (wet.getWritePointer (ch), 1.0f, len);
                juce::FloatVectorOperations::copy (dry.getWritePointer (0), dryLeft.data() + done, len);
                juce::FloatVectorOperations::fill (dry.getWritePointer (1), dryRight, len);
                for (int ch = 0; ch < sideChannels; ++ch) juce::FloatVectorOperations::fill (sc.getWritePointer (ch), side, len);

                juce::dsp::AudioBlock<float> w (wet), d (dry), s (sc);
                engine.processDucking (w, d, s);
                envelopes.push_back (engine.getEnvelopeDb());
                for (int i = 0; i < len; ++i)
                {
                    gains.push_back (wet.getSample (0, i));
                    if (wetChannels > 1)
                        EXPECT_EQ (wet.getSample (1, i), wet.getSample (0, i));
                }
            }
            return gains;
        }

        DuckerParams params;
        QvDucker_Engine engine { &params };
        int blockSize = 256;
        std::vector<float> envelopes;   // the detector's envelope at the end of every block run
    };

    double reductionDb (float gain) { return -20.0 * std::log10 ((double) gain); }

    /** The settled reduction for a key at the default sensitivity: (1 - slope) dB per dB over -40 dB. */
    double settledReductionDb (float key) { return (20.0 * std::log10 (curve (0.5) * 1.95 * key) + 40.0) * (1.0 - slope); }
}

TEST (DuckerParams, IdsAndStoreRules)
{
    DuckerParams p;
    p.buildParameterIds();
    const juce::StringArray expected { "ducker_onoff", "ducker_sc", "ducker_sens", "ducker_atk", "ducker_rel",
        "ducker_sens_modsrc1", "ducker_sens_modsrc2", "ducker_sens_moddep1", "ducker_sens_moddep2",
        "ducker_atk_modsrc1", "ducker_atk_modsrc2", "ducker_atk_moddep1", "ducker_atk_moddep2",
        "ducker_rel_modsrc1", "ducker_rel_modsrc2", "ducker_rel_moddep1", "ducker_rel_moddep2" };
    EXPECT_EQ (p.getParameterIds(), expected);

    p.setParameter ("ducker_onoff", 0.5f);   // exactly 0.5 is off
    EXPECT_FALSE (p.on.load());
    p.setParameter ("ducker_sc", 0.51f);
    EXPECT_TRUE (p.sideChain.load());
    p.setParameter ("ducker_atk", 0.37f);
    EXPECT_EQ (p.attack.load(), 0.37f);

    // A target becomes active only with a source and a non-zero depth in the same slot.
    p.setParameter ("ducker_rel_modsrc2", 3.9f);
    EXPECT_EQ (p.targets[DuckerParams::tRelease].slots[1].source.load(), 3);
    EXPECT_FALSE (p.targets[DuckerParams::tRelease].active.load());
    p.setParameter ("ducker_rel_moddep1", 0.5f);
    EXPECT_FALSE (p.targets[DuckerParams::tRelease].active.load());
    p.setParameter ("ducker_rel_moddep2", -0.5f);
    EXPECT_TRUE (p.targets[DuckerParams::tRelease].active.load());
    EXPECT_NEAR (p.targets[DuckerParams::tRelease].slots[1].depth.load(), -0.4061f, 1e-4f); // through curve 1

    EXPECT_FALSE (p.handleParameter ("ducker_nothing", 1.0f));
}

TEST (Ducker, KnobCurves)
{
    for (const float v : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        Ducker d;
        d.set ("ducker_sens", v);
        d.set ("ducker_atk", v);
        d.set ("ducker_rel", v);
        d.engine.updateParameters();
        EXPECT_NEAR (d.engine.getSensitivityGain(), curve (v) * 1.95, 1.5e-3 * curve (v) * 1.95) << v; // fast exponential
        EXPECT_NEAR (d.engine.getAttackTimeMs(), attackMs (v), attackMs (v) * 1e-3) << v;
        EXPECT_NEAR (d.engine.getReleaseTimeMs(), releaseMs (v), releaseMs (v) * 1e-3) << v;
    }
    EXPECT_NEAR (onsetDb (0.5), -31.04, 0.01);
    EXPECT_NEAR (onsetDb (1.0), -45.80, 0.01);
}

TEST (Ducker, DuckingStartsAtTheOnsetOfEachSensitivity)
{
    for (const float sens : { 0.25f, 0.5f, 1.0f })
    {
        for (const double offset : { -0.3, 0.3 })
        {
            Ducker d;
            d.set ("ducker_sens", sens);
            d.set ("ducker_atk", 0.0f);
            const float key = fromDb (onsetDb (sens) + offset);
            const auto gains = d.run (4410, key, 0.0f);
            if (offset < 0)
                EXPECT_EQ (*std::min_element (gains.begin(), gains.end()), 1.0f) << sens;
            else
                EXPECT_NEAR (reductionDb (gains.back()), offset * (1.0 - slope), 0.01) << sens;
        }
    }

    Ducker silent; // sensitivity 0 never ducks, whatever the key
    silent.set ("ducker_sens", 0.0f);
    const auto gains = silent.run (2048, 1.0f, 1.0f);
    EXPECT_EQ (*std::min_element (gains.begin(), gains.end()), 1.0f);
}

TEST (Ducker, SteadyStateReduction)
{
    Ducker d;
    d.set ("ducker_atk", 0.0f);
    const auto gains = d.run (44100, fromDb (onsetDb (0.5) + 20.0), 0.0f);
    EXPECT_NEAR (reductionDb (gains.back()), 19.6, 0.01);
    EXPECT_NEAR (reductionDb (gains.back()), 20.0 * (1.0 - slope), 1e-3);
}

TEST (Ducker, AttackAndReleaseCoverNinetyNinePercentInTheirTimes)
{
    // firstRate: the knobs are read at that rate first, then the engine is prepared at `rate`; the times
    // must hold at the new rate although the knob values did not change.
    struct Case { double rate; float attack, release; bool measureRelease; double ms; double firstRate = 0.0; };
    const Case cases[] = {
        { 44100.0, 0.0f,  0.5f, false, attackMs (0.0) },
        { 44100.0, 0.5f,  0.5f, false, attackMs (0.5) },
        { 48000.0, 0.25f, 0.5f, false, attackMs (0.25) },
        { 44100.0, 0.0f,  0.0f, true,  releaseMs (0.0) },
        { 48000.0, 0.0f,  0.25f, true, releaseMs (0.25) },
        { 96000.0, 0.0f,  0.5f, false, attackMs (0.0), 44100.0 },
        { 96000.0, 0.0f,  0.0f, true,  releaseMs (0.0), 44100.0 },
    };

    for (const auto& c : cases)
    {
        Ducker d (c.firstRate > 0.0 ? c.firstRate : c.rate, 100);
        d.set ("ducker_atk", c.attack);
        d.set ("ducker_rel", c.release);
        if (c.firstRate > 0.0)
        {
            d.run (1, 0.0f, 0.0f);
            d.engine.prepare ({ c.rate, 100, 2 });
            EXPECT_NEAR (d.engine.getAttackTimeMs(), attackMs (c.attack), 1e-3 * attackMs (c.attack));
        }
        const float key = 1.0f;
        std::vector<float> gains;
        double from = 0.0, to = 0.0;
        if (c.measureRelease)
        {
            d.run ((int) c.rate, key, key);           // settle fully ducked
            from = reductionDb (d.run (1, key, key).back());
            gains = d.run ((int) (c.rate * c.ms / 500.0), 0.0f, 0.0f);
        }
        else
        {
            to = settledReductionDb (key);
            gains = d.run ((int) (c.rate * c.ms / 500.0), key, key);
        }

        const double target = from + 0.99 * (to - from);
        int n = 0;
        while (n < (int) gains.size() && (c.measureRelease ? reductionDb (gains[(size_t) n]) > target
                                                             : reductionDb (gains[(size_t) n]) < target))
            ++n;
        const double expected = c.ms * c.rate / 1000.0;   // samples to cover 99 %
        EXPECT_NEAR (n + 1, expected, 1.0) << c.rate << " " << c.ms;
    }
}

TEST (Ducker, KeySource)
{
    struct Case { bool sideChainOn; int sideChannels; float dryLeft, dryRight, side; bool ducked; };
    const Case cases[] = {
        { false, 1, 0.5f, 0.0f, 0.0f, true  },   // dry key
        { false, 1, 0.0f, 0.5f, 0.0f, true  },   // the louder dry channel counts
        { false, 1, 0.0f, 0.0f, 0.5f, false },   // side chain ignored while its switch is off
        { true,  1, 0.0f, 0.0f, 0.5f, true  },
        { true,  1, 0.5f, 0.5f, 0.0f, false },   // dry ignored while the side chain keys
        { true,  0, 0.5f, 0.0f, 0.0f, true  },   // no side-chain channel: back to the dry key
        { true,  0, 0.0f, 0.0f, 0.0f, false },
    };
    const double settled = settledReductionDb (0.5f);

    for (const auto& c : cases)
    {
        Ducker d;
        d.set ("ducker_sc", c.sideChainOn ? 1.0f : 0.0f);
        d.set ("ducker_atk", 0.0f);
        const auto gains = d.run (8820, c.dryLeft, c.dryRight, c.side, c.sideChannels);
        if (c.ducked)
            EXPECT_NEAR (reductionDb (gains.back()), settled, 0.01) << &c - cases;
        else
            EXPECT_EQ (*std::min_element (gains.begin(), gains.end()), 1.0f) << &c - cases;
    }
}

TEST (Ducker, SwitchingOffIsImmediateAndOnResumesTheEnvelope)
{
    Ducker d;
    d.set ("ducker_atk", 0.0f);
    const float settled = d.run (8820, 1.0f, 1.0f).back();
    ASSERT_LT (settled, 0.1f);

    d.set ("ducker_onoff", 0.0f);
    const auto off = d.run (512, 1.0f, 1.0f);
    EXPECT_EQ (*std::min_element (off.begin(), off.end()), 1.0f);

    d.set ("ducker_onoff", 1.0f);
    EXPECT_NEAR (d.run (1, 1.0f, 1.0f).front(), settled, 1e-6f);
}

TEST (Ducker, MonoWetIsLeftAlone)
{
    Ducker d;
    const auto gains = d.run (4096, 1.0f, 1.0f, 0.0f, 1, 1);
    EXPECT_EQ (*std::min_element (gains.begin(), gains.end()), 1.0f);
}

TEST (Ducker, NonFiniteKeyLeavesAFiniteEnvelopeThatReleases)
{
    for (const float bad : { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN() })
    {
        Ducker d;
        d.set ("ducker_rel", 0.0f);   // 30 ms
        d.run (256, bad, 0.0f);
        EXPECT_TRUE (std::isfinite (d.engine.getEnvelopeDb())) << bad;
        const auto after = d.run (44100, 0.0f, 0.0f);
        EXPECT_EQ (after.back(), 1.0f) << bad;
    }
}

// From 100 dB of reduction down the gain is exactly 0, not the 1e-5 and less that 10^(-dB / 20) gives.
TEST (Ducker, AHundredDecibelsOfReductionOrMoreSilenceTheWet)
{
    // The key that settles at a given reduction at full sensitivity.
    const auto keyFor = [] (double reductionDb) { return fromDb (reductionDb / (1.0 - slope) - 40.0) / 1.95f; };

    struct Case { double reductionDb; bool silent; };
    const Case cases[] = { { 99.0, false }, { 101.0, true }, { 110.0, true }, { 400.0, true } };
    for (const auto& c : cases)
    {
        Ducker d;
        d.set ("ducker_sens", 1.0f);
        d.set ("ducker_atk", 0.0f);
        const float gain = d.run (4410, keyFor (c.reductionDb), 0.0f).back();
        if (c.silent)
            EXPECT_EQ (gain, 0.0f) << c.reductionDb;
        else
            EXPECT_NEAR (reductionDb (gain), c.reductionDb, 0.05) << c.reductionDb;
    }
}

// The detector's vector logarithm and exponential against the C library's in double precision, one sample
// at a time from the ducker's own envelope and time coefficients (so that single-precision rounding does not
// add up over the run), over keys from far below the threshold to far beyond the silencing floor, rising and falling through
// attack and release. Measured: at most 1.6e-6 relative, nearly all of it the single-precision rounding of
// the exponential's argument (about -11.5 at the floor).
TEST (Ducker, GainFollowsThePlainLibraryMathsOverTheWholeRange)
{
    constexpr double bound = 5.0e-6;
    struct Case { double rate; float sensitivity, attack, release; };
    const Case cases[] = { { 44100.0, 1.0f, 0.0f, 0.0f }, { 48000.0, 0.5f, 0.3f, 0.5f }, { 96000.0, 0.2f, 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, sensitivity " << c.sensitivity);
        Ducker d (c.rate, 1);
        d.set ("ducker_sens", c.sensitivity);
        d.set ("ducker_atk", c.attack);
        d.set ("ducker_rel", c.release);

        // The key's level sweeps from -160 to +140 dBFS and back, with a wobble that keeps the detector
        // switching between attack and release.
        const int n = (int) c.rate * 4;
        std::vector<float> key ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            const double triangle = 1.0 - std::abs (2.0 * i / n - 1.0);
            key[(size_t) i] = fromDb (-160.0 + 300.0 * triangle + 6.0 * std::sin (i * 0.002));
        }
        const auto gains = d.play (key);

        const auto coefficient = [&] (float ms)
        {
            return (double) std::exp (std::log (0.01f) / (ms * (float) c.rate * 0.001f));
        };
        const double sensitivity = d.engine.getSensitivityGain();
        const double attack = coefficient (d.engine.getAttackTimeMs()), release = coefficient (d.engine.getReleaseTimeMs());

        double smallest = 1.0;
        int silenced = 0;
        for (int i = 1; i < n; ++i)
        {
            const double previous = d.envelopes[(size_t) i - 1];
            const double x = key[(size_t) i] * sensitivity;
            const double over = x > 0.0 ? std::max (0.0, 20.0 * std::log10 (x) + 40.0) : 0.0;
            const double envelope = over + (over > previous ? attack : release) * (previous - over);
            const double reduction = (slope - 1.0) * envelope;
            const double expected = reduction <= -100.0 ? 0.0 : std::pow (10.0, reduction / 20.0);
            const double got = gains[(size_t) i];

            if (expected == 0.0 || got == 0.0)
            {
                // Silenced alike, or so close to the floor that the rounding decides.
                ASSERT_TRUE (got == expected || std::abs (reduction + 100.0) < 1.0e-3) << "sample " << i << ": " << got;
                silenced += got == 0.0;
            }
            else
            {
                ASSERT_LE (std::abs (got - expected), bound * expected) << "sample " << i << ", key " << key[(size_t) i];
                smallest = std::min (smallest, got);
            }
        }
        EXPECT_LT (smallest, 2.0e-5) << "the comparison reaches the floor";
        EXPECT_GT (silenced, 0);
    }
}
