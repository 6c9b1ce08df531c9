// The chain's fast paths (a settled delay-time smoother and settled delay block, the equaliser's one-pass
// cascade and skipped flat bands, the ducker's logarithms and exponentials four at a time, the limiter's
// resting blocks) against the plain per-sample paths: two processors play the same input, one with the fast
// paths switched off.
#include "support/ProcessorFixture.h"
#include <random>

namespace
{
    struct Setting { const char* id; float raw; };

    struct Case
    {
        const char* stage;
        std::vector<Setting> settings;
        double rate;
        int blockSize;
        double seconds;
        float inputGain = 1.0f;
        std::vector<Setting> halfway {};   // applied to both processors halfway through
        bool limiterRests = false;         // the limiter's last block takes its resting path
        bool fadeInClear = false;          // the delay takes a fade-in clear halfway: its lines record a fade
    };

    struct Played
    {
        juce::AudioBuffer<float> output;
        bool limiterRested;
    };

    void set (QvtesselAudioProcessor& p, const Setting& s)
    {
        auto* param = p.getValueTreeState().getParameter (s.id);
        ASSERT_NE (param, nullptr) << s.id;
        param->setValueNotifyingHost (param->convertTo0to1 (s.raw));
    }

    /** Stereo noise bursts over a sine, and a side chain with bursts of its own: quiet stretches, loud
        ones and silence, so every stage changes state during the run. */
    juce::AudioBuffer<float> makeInput (double rate, double seconds, float gain)
    {
        const int n = (int) (rate * seconds);
        juce::AudioBuffer<float> b (3, n);
        std::mt19937 rng (11);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        const int burst = (int) (rate * 0.25);
        for (int i = 0; i < n; ++i)
        {
            const bool mainOn = (i / burst) % 3 != 2;
            const bool sideOn = (i / burst) % 4 == 1;
            const float sine = 0.3f * std::sin ((float) i * 0.013f);
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, mainOn ? gain * (sine + 0.4f * noise (rng)) : 0.0f);
            b.setSample (2, i, sideOn ? 0.5f * noise (rng) : 0.0f);
        }
        return b;
    }

    Played play (const Case& c, bool fastPaths)
    {
        QvtesselAudioProcessor p;
        p.getMainEngine().setFastPathsEnabled (fastPaths);
        p.prepareToPlay (c.rate, c.blockSize);
        for (const auto& s : c.settings)
            set (p, s);

        auto buffer = makeInput (c.rate, c.seconds, c.inputGain);
        const int half = buffer.getNumSamples() / 2 / c.blockSize * c.blockSize;
        juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), 3, 0, half);
        juce::AudioBuffer<float> second (buffer.getArrayOfWritePointers(), 3, half, buffer.getNumSamples() - half);
        qvtest::runBlocks (p, first, c.blockSize);
        for (const auto& s : c.halfway)
            set (p, s);
        if (c.fadeInClear)
            p.getDelayParams().fadeInClearRequest.store (true);
        qvtest::runBlocks (p, second, c.blockSize);
        return { buffer, p.getMainEngine().getLimiter().restedInLastBlock() };
    }

    const std::vector<Setting> everythingOn {
        { "eq_onoff", 1.0f }, { "eq_low_gain", 0.8f }, { "eq_mid_gain", 0.3f }, { "eq_high_gain", 0.7f },
        { "ducker_onoff", 1.0f }, { "ducker_sc", 1.0f }, { "master_lim", 1.0f },
        { "simpl_offst", 0.7f }, { "simpl_fb", 0.9f }, { "simpl_pingpong", 1.0f },
        { "simpl_hp", 0.2f }, { "simpl_lp", 0.8f },
    };
}

TEST (FastPaths, GiveThePlainPathsResult)
{
    const Case cases[] = {
        { "delay, defaults", {}, 48000.0, 512, 1.5 },
        { "delay, ping-pong with filters", { { "simpl_pingpong", 1.0f }, { "simpl_fb", 0.9f }, { "simpl_offst", 0.7f },
                                             { "simpl_hp", 0.3f }, { "simpl_lp", 0.6f } }, 44100.0, 64, 1.5 },
        { "delay, cross-feedback, inverted, unlinked", { { "simpl_xfb", 0.6f }, { "simpl_fbinv", 1.0f }, { "simpl_unlink", 1.0f },
                                                         { "simpl_timer", 0.2f }, { "simpl_fb", 0.7f } }, 48000.0, 128, 1.5 },
        { "delay, taps shorter than the block", { { "simpl_timerng", 0.0f }, { "simpl_timel", 0.0f }, { "simpl_fb", 0.8f } },
          44100.0, 2048, 1.0 },
        { "delay, a time change glides and settles", { { "simpl_fb", 0.6f } }, 44100.0, 256, 9.0, 1.0f,
          { { "simpl_timel", 0.2f }, { "simpl_offst", 0.9f } } },
        { "delay, the offset returns to its centre", { { "simpl_offst", 0.8f }, { "simpl_fb", 0.6f } }, 48000.0, 512, 6.0, 1.0f,
          { { "simpl_offst", 0.5f } } },
        { "delay, synchronised, one-sample blocks", { { "simpl_timel_sync", 1.0f }, { "simpl_timel", 0.2f } }, 96000.0, 1, 0.3 },
        { "delay, fade-in clear", { { "simpl_fb", 0.8f }, { "simpl_hp", 0.3f }, { "simpl_lp", 0.6f } }, 44100.0, 64, 1.5,
          1.0f, {}, false, true },
        { "delay, fade-in clear, ping-pong, ending inside a block", { { "simpl_pingpong", 1.0f }, { "simpl_offst", 0.7f },
          { "simpl_fb", 0.7f } }, 48000.0, 512, 1.5, 1.0f, {}, false, true },
        { "equaliser, away from flat", { { "eq_onoff", 1.0f }, { "eq_low_gain", 0.9f }, { "eq_mid_gain", 0.2f },
                                         { "eq_high_gain", 0.65f }, { "eq_mid_freq", 0.7f } }, 48000.0, 512, 1.0 },
        { "equaliser, flat bands skipped", { { "eq_onoff", 1.0f } }, 44100.0, 64, 1.0 },
        { "equaliser, a band returns to flat", { { "eq_onoff", 1.0f }, { "eq_low_gain", 1.0f } }, 44100.0, 100, 2.0, 1.0f,
          { { "eq_low_gain", 0.5f } } },
        { "equaliser, switched off and on", { { "eq_onoff", 1.0f }, { "eq_high_gain", 0.1f } }, 48000.0, 256, 1.0, 1.0f,
          { { "eq_onoff", 0.0f } } },
        { "ducker, side chain", { { "ducker_onoff", 1.0f }, { "ducker_sc", 1.0f } }, 48000.0, 512, 1.5 },
        { "ducker, dry key, fast attack", { { "ducker_onoff", 1.0f }, { "ducker_sens", 1.0f }, { "ducker_atk", 0.05f },
                                            { "ducker_rel", 0.1f } }, 44100.0, 32, 1.5 },
        { "limiter, limiting", { { "master_lim", 1.0f }, { "master_in", 1.0f }, { "simpl_fb", 0.9f } }, 48000.0, 512, 1.0, 2.0f },
        { "limiter, resting below the ceiling", { { "master_lim", 1.0f } }, 44100.0, 1024, 1.0, 0.3f, {}, true },
        { "limiter, at rest again after limiting", { { "master_lim", 1.0f } }, 48000.0, 256, 1.5, 2.0f,
          { { "master_in", 0.0f } }, true },
        { "limiter, switched off halfway", { { "master_lim", 1.0f } }, 48000.0, 64, 1.0, 1.5f, { { "master_lim", 0.0f } } },
        { "everything on", everythingOn, 48000.0, 64, 1.5 },
        { "everything on", everythingOn, 48000.0, 512, 1.5 },
        { "everything on", everythingOn, 96000.0, 1000, 1.0, 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.stage << ", " << c.rate << " Hz, blocks of " << c.blockSize);
        const auto [fast, fastRested] = play (c, true);
        const auto [plain, plainRested] = play (c, false);
        if (c.limiterRests)
            EXPECT_TRUE (fastRested) << "the limiter's resting path runs";
        EXPECT_FALSE (plainRested) << "the plain path never takes it";

        int differing = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < plain.getNumSamples(); ++i)
            {
                const float a = fast.getSample (ch, i), b = plain.getSample (ch, i);
                ASSERT_LE (std::abs (a - b), 1.0e-6f * std::abs (b)) << "channel " << ch << ", sample " << i;
                differing += a != b;
            }
        EXPECT_EQ (differing, 0) << "the fast paths keep the plain paths' arithmetic, so they agree to the bit";
        EXPECT_GT (plain.getMagnitude (0, 0, plain.getNumSamples()), 0.01f) << "the case plays sound";
    }
}
