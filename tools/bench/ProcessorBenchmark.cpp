// Cost of the audio chain: the processor's processBlock and the main engine alone, at three sample
// rates and five block sizes, in three scenarios. Reports ns per stereo frame and the fraction of real
// time one instance uses (rt_percent). Google Benchmark prints both with an "s" suffix: read
// ns_per_frame=1.2s as 1.2 ns per frame and rt_percent=0.005s as 0.005 % of real time.
//
//   build/tools/bench/qv_bench --benchmark_counters_tabular=true
#include "plugin/PluginProcessor.h"
#include <benchmark/benchmark.h>

namespace
{
    enum Scenario { defaults, everythingOn, automationStorm };
    const double rates[] = { 44100.0, 48000.0, 96000.0 };

    void setRaw (QvtesselAudioProcessor& p, const juce::String& id, float raw)
    {
        auto* param = p.getValueTreeState().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (raw));
    }

    void applyScenario (QvtesselAudioProcessor& p, Scenario s)
    {
        if (s != everythingOn)
            return;
        setRaw (p, "eq_onoff", 1.0f);
        setRaw (p, "eq_low_gain", 0.8f);
        setRaw (p, "eq_mid_gain", 0.3f);
        setRaw (p, "eq_high_gain", 0.7f);
        setRaw (p, "ducker_onoff", 1.0f);
        setRaw (p, "ducker_sc", 1.0f);
        setRaw (p, "master_lim", 1.0f);
        setRaw (p, "simpl_offst", 0.7f);
        setRaw (p, "simpl_fb", 0.9f);
        setRaw (p, "simpl_pingpong", 1.0f);
        setRaw (p, "simpl_hp", 0.2f);
        setRaw (p, "simpl_lp", 0.8f);
    }

    void automate (QvtesselAudioProcessor& p, int64_t block)
    {
        const float x = 0.5f + 0.4f * std::sin ((float) block * 0.01f);
        setRaw (p, "eq_onoff", 1.0f);
        setRaw (p, "eq_low_freq", x);
        setRaw (p, "eq_mid_gain", 1.0f - x);
        setRaw (p, "eq_high_freq", x);
        setRaw (p, "simpl_timel", x);
        setRaw (p, "simpl_timer", 1.0f - x);
    }

    juce::AudioBuffer<float> makeInput (int blockSize)
    {
        juce::AudioBuffer<float> b (3, blockSize);
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < blockSize; ++i)
                b.setSample (ch, i, 0.3f * std::sin ((float) i * (0.01f + 0.003f * (float) ch)));
        return b;
    }

    void reportCounters (benchmark::State& state, int blockSize, double rate)
    {
        const double frames = (double) state.iterations() * blockSize;
        state.counters["ns_per_frame"] = benchmark::Counter (frames / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["rt_percent"] = benchmark::Counter (frames / rate / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    /** One processor prepared for a benchmark case: rate, block size and scenario from the arguments. */
    struct Case
    {
        explicit Case (const benchmark::State& state)
            : rate (rates[state.range (0)]), blockSize ((int) state.range (1)), scenario ((Scenario) state.range (2)),
              input (makeInput (blockSize))
        {
            processor.prepareToPlay (rate, blockSize);
            applyScenario (processor, scenario);
            warmUp();
        }

        /** Ten seconds of audio first, so the glides and the delay-time smoother have settled and the
            timed blocks show the steady cost. */
        void warmUp()
        {
            juce::AudioBuffer<float> buffer (3, blockSize);
            juce::MidiBuffer midi;
            for (int played = 0; played < (int) (10.0 * rate); played += blockSize)
            {
                buffer.makeCopyOf (input, true);
                processor.processBlock (buffer, midi);
            }
        }

        void beforeBlock()
        {
            if (scenario == automationStorm)
                automate (processor, block++);
        }

        const double rate;
        const int blockSize;
        const Scenario scenario;
        const juce::AudioBuffer<float> input;
        QvtesselAudioProcessor processor;
        int64_t block = 0;
    };

    void BM_ProcessBlock (benchmark::State& state)
    {
        Case c (state);
        juce::AudioBuffer<float> buffer (3, c.blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            c.beforeBlock();
            buffer.makeCopyOf (c.input, true);
            c.processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        reportCounters (state, c.blockSize, c.rate);
    }

    void BM_MainEngine (benchmark::State& state)
    {
        Case c (state);
        auto& engine = c.processor.getMainEngine();
        juce::AudioBuffer<float> main (2, c.blockSize), side (1, c.blockSize);
        side.copyFrom (0, 0, c.input, 2, 0, c.blockSize);
        juce::ScopedNoDenormals noDenormals;

        for (auto _ : state)
        {
            c.beforeBlock();
            main.copyFrom (0, 0, c.input, 0, 0, c.blockSize);
            main.copyFrom (1, 0, c.input, 1, 0, c.blockSize);
            engine.process (main, side);
            benchmark::DoNotOptimize (main.getReadPointer (0));
        }
        reportCounters (state, c.blockSize, c.rate);
    }

    void allCases (benchmark::internal::Benchmark* b)
    {
        b->ArgNames ({ "rate", "block", "scenario" });
        for (int scenario : { defaults, everythingOn, automationStorm })
            for (int rate = 0; rate < 3; ++rate)
                for (int block : { 32, 64, 128, 512, 1024 })
                    b->Args ({ rate, block, scenario });
    }
}

BENCHMARK (BM_ProcessBlock)->Apply (allCases);
BENCHMARK (BM_MainEngine)->Apply (allCases);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
