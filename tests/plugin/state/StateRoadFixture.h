#pragma once

#include "StateTestSupport.h"

namespace qvtest
{
    /** A clock that moves only when the test moves it. */
    struct DrivenClock : MillisecondClock
    {
        double nowMs() override { return now; }
        double now = 0.0;
    };

    /** A bypassed processor (48 kHz in blocks of 10 ms unless told otherwise): its output is the dry
        input, a constant 0.5, times the output ramp (floor(0.03f × rate) steps: 1439 at 48 kHz). The
        state road's timer jobs are fired by hand at the times they fall due, as the message thread fires
        them: a job fires only while its timer runs. The wait before an application runs on a clock the
        test drives, which stands still unless moved. */
    struct StateRoad
    {
        explicit StateRoad (double sampleRate = 48000.0, int blockSize = 480)
            : rate (sampleRate), block (blockSize), steps ((int) std::floor ((double) 0.03f * sampleRate))
        {
            p.getFadeOutWait().setClock (clock);
            p.prepareToPlay (rate, block);
            setNormalised (p, p.getParameterIds().indexOf ("master_byp"), 1.0f);
            const auto settled = run (10);
            EXPECT_EQ (settled.back(), 0.5f);
        }

        /** Runs blocks of a constant 0.5 and returns the left output. */
        std::vector<float> run (int blocks) { return call (block * blocks, block); }

        /** Calls of callSize samples (the last one shorter) of a constant 0.5, samples in all, at the
            clock's time; returns the left output. */
        std::vector<float> call (int samples, int callSize)
        {
            auto b = constantBuffer (3, samples, 0.5f);
            runBlocks (p, b, callSize);
            return { b.getReadPointer (0), b.getReadPointer (0) + b.getNumSamples() };
        }

        void fire (QvtesselAudioProcessor::TimerJob job) { fireIfRunning (p, job); }

        /** The application job, fired while no block runs: it looks, the wait's bound passes, it looks again. */
        void applyWithNoBlocks()
        {
            fire (QvtesselAudioProcessor::applyStateTimer);
            clock.now += p.getFadeOutWait().getBoundMs();
            fire (QvtesselAudioProcessor::applyStateTimer);
        }

        /** The job is waiting with the given interval, which is what the test's timeline assumes. */
        void expectWaiting (QvtesselAudioProcessor::TimerJob job, int milliseconds)
        {
            EXPECT_TRUE (p.juce::MultiTimer::isTimerRunning (job)) << job;
            EXPECT_EQ (p.juce::MultiTimer::getTimerInterval (job), milliseconds) << job;
        }

        /** A state of the processor's own with a preset name and a feedback value. */
        std::unique_ptr<juce::XmlElement> state (const juce::String& name, float feedback)
        {
            auto e = std::make_unique<juce::XmlElement> (p.createStateXml());
            e->setAttribute ("presetName", name);
            e->setAttribute (p.getParameterIds()[ParamIndex::delayFeedback], feedback);
            return e;
        }

        static void expectSilent (const std::vector<float>& out, const char* when)
        {
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ (out[i], 0.0f) << when << " " << i;
        }

        /** One whole fade, then full level (in) or silence (out). */
        void expectFade (const std::vector<float>& out, bool in) const
        {
            for (size_t k = 1; k <= out.size(); ++k)
            {
                const float x = juce::jmin (1.0f, (float) k / (float) steps);
                ASSERT_NEAR (out[k - 1], 0.5f * (in ? x : 1.0f - x), 1.0e-5f) << (in ? "in " : "out ") << k;
            }
        }

        const double rate;
        const int block, steps;
        DrivenClock clock;
        QvtesselAudioProcessor p;
    };
}
