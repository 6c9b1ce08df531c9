#include "support/ProcessorFixture.h"
#include <random>

using qvtest::runBlocks;
using qvtest::constantBuffer;

namespace
{
    /** A play head whose tempo and transport the test sets. */
    struct ScriptedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! reports)
                return {};
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (playing);
            info.setPpqPosition (ppq);
            return info;
        }
        double bpm = 120.0, ppq = 0.0;
        bool playing = false, reports = true;
    };

    struct Engine : ::testing::Test
    {
        QvtesselAudioProcessor processor;
        QvTessel_MainEngine& engine = processor.getMainEngine();

        void processEngine (juce::AudioBuffer<float>& main, int blockSize)
        {
            juce::AudioBuffer<float> noSideChain;
            for (int start = 0; start < main.getNumSamples(); start += blockSize)
            {
                const int n = juce::jmin (blockSize, main.getNumSamples() - start);
                juce::AudioBuffer<float> view (main.getArrayOfWritePointers(), main.getNumChannels(), start, n);
                engine.process (view, noSideChain);
            }
        }
    };
}

TEST_F (Engine, ConstructionSpecIsNotMistakenForPrepared)
{
    EXPECT_EQ (engine.getModSignals().getNumSamples(), 512u);
    engine.prepare ({ 10000.0, 10, 2 });
    EXPECT_EQ (engine.getModSignals().getNumSamples(), 10u);
    EXPECT_TRUE (engine.latencyChanged.exchange (false));
}

TEST_F (Engine, PrepareWithTheSameSpecChangesNothing)
{
    engine.prepare ({ 48000.0, 256, 2 });
    const auto* before = engine.getModSignals().getChannelPointer (0);
    engine.latencyChanged.store (false);
    engine.prepare ({ 48000.0, 256, 2 });
    EXPECT_EQ (engine.getModSignals().getChannelPointer (0), before);
    EXPECT_FALSE (engine.latencyChanged.load());
    engine.prepare ({ 44100.0, 256, 2 });
    EXPECT_TRUE (engine.latencyChanged.load());
    EXPECT_EQ (engine.getLimiterLookAhead(), 44);
}

TEST_F (Engine, InputLevelIsTheSignedMaximumEvery4096Samples)
{
    engine.prepare ({ 44100.0, 1000, 2 });

    auto negative = constantBuffer (2, 1000, -0.5f);
    processEngine (negative, 1000); // the first block writes at once
    EXPECT_EQ (engine.getInputLevel(), -0.5f);

    // Later writes come once 4096 samples have passed: with 1000-sample blocks after 5000 samples.
    for (int block = 1; block <= 5; ++block)
    {
        auto loud = constantBuffer (2, 1000, 0.25f * (float) block);
        processEngine (loud, 1000);
        EXPECT_EQ (engine.getInputLevel(), block < 5 ? -0.5f : 1.25f) << block;
    }

    engine.publishInputLevel();
    EXPECT_DOUBLE_EQ ((double) processor.getInputLevelValue().getValue(), 1.25);
}

TEST_F (Engine, InputLevelOfSilenceIsZero)
{
    engine.prepare ({ 48000.0, 512, 2 });
    auto loud = constantBuffer (2, 512, 0.75f);
    processEngine (loud, 512);   // the first block writes at once
    ASSERT_EQ (engine.getInputLevel(), 0.75f);

    // Silence brings it to 0 at the next write, 4096 samples on: after eight blocks of 512.
    for (int block = 1; block <= 8; ++block)
    {
        auto silent = constantBuffer (2, 512, 0.0f);
        processEngine (silent, 512);
        EXPECT_EQ (engine.getInputLevel(), block < 8 ? 0.75f : 0.0f) << block;
    }
}

TEST_F (Engine, TempoIsTakenOnlyWhilePlaying)
{
    ScriptedPlayHead head;
    engine.setPlayHead (&head);
    engine.prepare ({ 48000.0, 64, 2 });
    auto block = constantBuffer (2, 64, 0.0f);

    head.playing = true;
    processEngine (block, 64);
    EXPECT_EQ (engine.getTempo(), 120.0);
    EXPECT_EQ (engine.getModHandler().getBpm(), 120.0f);

    head.playing = false;
    head.bpm = 140.0;
    processEngine (block, 64);
    EXPECT_EQ (engine.getTempo(), 120.0) << "a tempo change while stopped waits for playback";
    EXPECT_EQ (engine.getHostPosition(), -1.0f);

    head.playing = true;
    head.ppq = 3.5;
    processEngine (block, 64);
    EXPECT_EQ (engine.getTempo(), 140.0);
    EXPECT_EQ (engine.getHostPosition(), 3.5f);

    head.bpm = 0.0; // ignored
    processEngine (block, 64);
    EXPECT_EQ (engine.getTempo(), 140.0);

    head.reports = false; // a play head without a position counts as stopped
    processEngine (block, 64);
    EXPECT_EQ (engine.getTempo(), 140.0);
    EXPECT_EQ (engine.getHostPosition(), -1.0f);
    engine.setPlayHead (nullptr);
}

TEST_F (Engine, LimiterSwitchRaisesTheLatencyFlag)
{
    engine.prepare ({ 48000.0, 64, 2 });
    engine.latencyChanged.store (false);

    engine.parameterChanged ("master_lim", 1.0f);
    EXPECT_TRUE (engine.isLimiterOn());
    EXPECT_TRUE (engine.latencyChanged.exchange (false));

    engine.parameterChanged ("master_lim", 0.0f);
    EXPECT_FALSE (engine.isLimiterOn());
    EXPECT_TRUE (engine.latencyChanged.exchange (false));

    for (const char* ignored : { "master_byp", "delaymix", "no_such_id" })
    {
        engine.parameterChanged (ignored, 1.0f);
        EXPECT_FALSE (engine.latencyChanged.load()) << ignored;
        EXPECT_FALSE (engine.isLimiterOn()) << ignored;
    }
}

TEST_F (Engine, FxUnitResetRequestAndShelfSections)
{
    engine.requestFxUnitReset();
    EXPECT_TRUE (engine.getFxUnitParams (0).resetRequest.load());
    EXPECT_TRUE (engine.getFxUnitParams (1).resetRequest.load());

    engine.prepare ({ 48000.0, 64, 2 });
    const auto& low = engine.getShelfSection (0);
    EXPECT_EQ (low.frequency, 3000.0f);
    EXPECT_EQ (low.gainDb, -18.0f);
    const float A = std::pow (10.0f, -18.0f / 40.0f);
    EXPECT_NEAR (low.weights[2], A * A - A, 1e-6f);
    const float g = std::tan (juce::MathConstants<float>::pi * 3000.0f / 48000.0f) / std::sqrt (A);
    EXPECT_NEAR (low.a1, 1.0f / (1.0f + g * (g + 1.0f / 0.7f)), 1e-5f);
}

TEST_F (Engine, PlaybackStartClearsTheDelayLinesOnce)
{
    // An impulse enters while the host is stopped; its echoes come out later unless the delay lines
    // are cleared. Only a block in which the host starts playing clears them.
    enum class Host { none, stoppedThenPlaying, alwaysStopped, alwaysPlaying };
    struct Case { Host host; bool echoes; };
    const Case cases[] = { { Host::none, true }, { Host::stoppedThenPlaying, false },
                           { Host::alwaysStopped, true }, { Host::alwaysPlaying, true } };

    for (const auto& c : cases)
    {
        QvtesselAudioProcessor fresh;
        auto& e = fresh.getMainEngine();
        ScriptedPlayHead head;
        head.playing = c.host == Host::alwaysPlaying;
        e.setPlayHead (c.host == Host::none ? nullptr : &head);
        e.prepare ({ 48000.0, 512, 2 });

        juce::AudioBuffer<float> noSideChain;
        float echo = 0.0f;
        for (int block = 0; block < 6 * 48000 / 512; ++block)
        {
            if (block == 1 && c.host == Host::stoppedThenPlaying)
                head.playing = true;

            auto buffer = constantBuffer (2, 512, 0.0f);
            if (block == 0)
                buffer.setSample (0, 0, 1.0f), buffer.setSample (1, 0, 1.0f);
            e.process (buffer, noSideChain);
            if (block > 0)
                echo = juce::jmax (echo, buffer.getMagnitude (0, 512));
        }

        if (c.echoes)
            EXPECT_GT (echo, 1.0e-3f) << (int) c.host;
        else
            EXPECT_EQ (echo, 0.0f) << (int) c.host;
        e.setPlayHead (nullptr);
    }
}

TEST_F (Engine, SwitchingTheLimiterOffResetsItAtTheNextBlock)
{
    engine.prepare ({ 48000.0, 256, 2 });
    engine.parameterChanged ("master_lim", 1.0f);
    for (int block = 0; block < 4; ++block)
    {
        auto loud = constantBuffer (2, 256, 0.9f);
        processEngine (loud, 256);
    }

    engine.parameterChanged ("master_lim", 0.0f);
    auto quiet = constantBuffer (2, 256, 0.0f);
    processEngine (quiet, 256);

    // A reset limiter's look-ahead line holds silence, not the loud blocks it delayed before.
    auto probe = constantBuffer (2, 256, 0.0f);
    juce::dsp::AudioBlock<float> block (probe);
    engine.getLimiter().process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (probe.getMagnitude (0, 256), 0.0f);
}

TEST (EngineLimiter, BelowTheCeilingItOnlyDelaysFromTheFirstBlock)
{
    // The limiter is prepared on its ceiling, so a signal below it leaves exactly as it would without the
    // limiter, only the look-ahead later, and the limiter rests.
    for (const double rate : { 44100.0, 48000.0 })
    {
        juce::AudioBuffer<float> outputs[2];
        int lookAhead = 0;
        for (const bool limiterOn : { false, true })
        {
            QvtesselAudioProcessor p;
            p.prepareToPlay (rate, 256);
            qvtest::setRaw (p, "master_lim", limiterOn ? 1.0f : 0.0f);

            juce::AudioBuffer<float> b (3, 256 * 40);
            std::mt19937 rng (3);
            std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
            for (int ch = 0; ch < 3; ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    b.setSample (ch, i, ch < 2 ? noise (rng) : 0.0f);
            runBlocks (p, b, 256);

            outputs[limiterOn] = b;
            if (limiterOn)
            {
                lookAhead = p.getMainEngine().getLimiterLookAhead();
                EXPECT_TRUE (p.getMainEngine().getLimiter().restedInLastBlock()) << rate;
            }
        }

        ASSERT_GT (lookAhead, 0);
        ASSERT_GT (outputs[0].getMagnitude (0, outputs[0].getNumSamples()), 0.1f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < outputs[1].getNumSamples(); ++i)
                ASSERT_EQ (outputs[1].getSample (ch, i), i < lookAhead ? 0.0f : outputs[0].getSample (ch, i - lookAhead))
                    << rate << " " << ch << " " << i;
    }
}
