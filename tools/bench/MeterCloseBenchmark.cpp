// How long closing the editor holds the host's GUI thread: the meter unit waits for its Meter Thread to
// end, and the editor's close takes that wait with the rest of its teardown. Each repetition opens one
// meter unit (or editor), waits until its thread has analysed the meters, and times one close; read the
// _median and _max rows (20 closes each). Run it while every core is busy to see what a loaded host sees:
//
//   xvfb-run -a build/tools/bench/qv_bench --benchmark_filter=Close
#include "plugin/PluginProcessor.h"
#include "tools/common/MessageLoopWaits.h"
#include "ui/controls/meter/QvLevelMeterUnit.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace
{
    /** Pushes full-scale points into the meter until its held peak shows them: proof that the Meter
        Thread has run an analysis (the meter's own timer decays the held peak, so it is pushed again
        until an analysis and the check fall between two ticks). */
    bool waitForAnalysis (QvMeter& meter)
    {
        const std::vector<float> loud ((size_t) QvGraphComp::initialCapacity, 1.0f);
        return qvwait::pumpUntil ([&]
        {
            if (meter.getHeldPeak() > 0.95f)
                return true;
            meter.pushPoints (loud.data(), (int) loud.size());
            return false;
        });
    }

    template <typename Closable>
    void timeClose (benchmark::State& state, std::unique_ptr<Closable>& open)
    {
        const auto start = std::chrono::steady_clock::now();
        open.reset();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }

    void BM_MeterUnitClose (benchmark::State& state)
    {
        QvMeter left, right;
        for (auto _ : state)
        {
            auto unit = std::make_unique<QvLevelMeterUnit> (&left, &right);
            unit->setSize (60, 200);
            if (! waitForAnalysis (left))
                state.SkipWithError ("the Meter Thread never ran");
            timeClose (state, unit);
        }
    }

    void BM_EditorClose (benchmark::State& state)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            state.SkipWithError ("needs an X display (xvfb-run)");
            return;
        }

        QvtesselAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            if (! waitForAnalysis (processor.getOutputMeter (0)))
                state.SkipWithError ("the Meter Thread never ran");
            timeClose (state, editor);
        }
    }

    double maximum (const std::vector<double>& v) { return *std::max_element (v.begin(), v.end()); }

    void twentyCloses (benchmark::internal::Benchmark* b)
    {
        b->UseManualTime()->Iterations (1)->Repetitions (20)->ComputeStatistics ("max", maximum)
         ->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond);
    }
}

BENCHMARK (BM_MeterUnitClose)->Apply (twentyCloses);
BENCHMARK (BM_EditorClose)->Apply (twentyCloses);
