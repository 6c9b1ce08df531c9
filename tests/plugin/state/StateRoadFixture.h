#pragma once

#include "StateTestSupport.h"

namespace qvtest
{
    /** A bypassed processor (48 kHz in blocks of 10 ms unless told otherwise) that has played: its output
        is the dry input, a constant 0.5, times the output ramp (floor(0.03f × rate) steps: 1439 at
        48 kHz). Doors run on the test's thread, the message thread, so a state's rest is applied as its
        door returns; no timer is needed for its sound. */
    struct StateRoad
    {
        explicit StateRoad (double sampleRate = 48000.0, int blockSize = 480)
            : rate (sampleRate), block (blockSize), steps ((int) std::floor ((double) 0.03f * sampleRate))
        {
            p.prepareToPlay (rate, block);
            setNormalised (p, p.getParameterIds().indexOf ("master_byp"), 1.0f);
            const auto settled = run (10);
            EXPECT_EQ (settled.back(), 0.5f);
        }

        /** Runs blocks of a constant 0.5 and returns the left output. */
        std::vector<float> run (int blocks) { return call (block * blocks, block); }

        /** Calls of callSize samples (the last one shorter) of a constant 0.5, samples in all; returns the
            left output. */
        std::vector<float> call (int samples, int callSize)
        {
            auto b = constantBuffer (3, samples, 0.5f);
            if (timeline != nullptr)
                runBlocks (p, b, callSize, *timeline);
            else
                runBlocks (p, b, callSize);
            return { b.getReadPointer (0), b.getReadPointer (0) + b.getNumSamples() };
        }

        void fire (QvtesselAudioProcessor::TimerJob job) { fireIfRunning (p, job); }

        /** The job is waiting with the given interval. */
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

        /** The feedback the engine runs with (the delay block's field, as its store rule keeps it). */
        float engineFeedback() { return *p.getDelayParams().getStoredValue ("simpl_fb"); }

        /** The feedback a processor's engine runs with once the parameter holds value. */
        static float engineFeedbackFor (float value)
        {
            QvtesselAudioProcessor twin;
            twin.setParameterByIndex (value, ParamIndex::delayFeedback);
            takeChanges (twin);
            return *twin.getDelayParams().getStoredValue ("simpl_fb");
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

        /** A whole fade out to silence, its last sample exactly 0, then the fade back in after hold more
            silent samples: the sound's switch at silence. */
        void expectSwitch (const std::vector<float>& out, int hold = 0) const
        {
            ASSERT_GE ((int) out.size(), steps + hold);
            expectFade ({ out.begin(), out.begin() + steps }, false);
            ASSERT_EQ (out[(size_t) steps - 1], 0.0f) << "the fade-out ends exactly silent";
            expectSilent ({ out.begin() + steps, out.begin() + steps + hold }, "held for the look-ahead");
            expectFade ({ out.begin() + steps + hold, out.end() }, true);
        }

        const double rate;
        const int block, steps;
        QvtesselAudioProcessor p;
        Timeline* timeline = nullptr;   // the host's, when it gives one (set before the first call)
    };
}
