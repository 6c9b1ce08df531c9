// What the switch of a state load costs the audio thread against the real-time period of its block,
// through the built legacy-interface plug-in (the .so) driven by its binary interface alone, as qvclicks
// drives it. A state the host hands over while it plays fades the output out over 30 ms of audio; where
// the fade reaches silence (both channels exactly 0.0f) the audio thread switches the engine to the new
// parameters and clears the echoes, then fades back in. A re-preparation does not forget what was heard:
// the first block after it goes on with the stream where the host's position is where the last block left
// it, or where the host gives no time info. Where nothing has been heard yet, the switch comes at once: in
// a fresh instance's preparation (effMainsChanged 1) for a state that came before it, or at the start of
// the first block of a new stream (everything cleared), which a host begins by playing from elsewhere.
//
// For every rate (44.1, 48, 96, 192 kHz) and block (32, 64, 512, 4096), blocks played back to back (a
// 220 Hz sine at 0.3, going on across loads and instances, so its zero crossing never passes for a dip),
// the loads one second of audio apart after a second of state A, alternating qvclicks' states B and A
// (echoes of 200 and 300 ms, feedback 0.6, mix 0.5):
// - BM_FadedSwitch: a host without time info hands each state over between two blocks; the switching
//   block is the one that holds the dip's silent frame, the first after the load whose two channels are
//   exactly 0.0f (the fade-out ends on it and the switch follows it; at these rates and blocks it never
//   ends a block).
// - BM_FadedSwitchEveryParameter: the same with B moved from A in every parameter but the bypass and the
//   limiter (a preset that shares nothing with the one before): the switch routes all of them.
// - BM_AtOnceInPreparation: a project restored in a fresh instance: each load opens a new instance (not
//   timed), hands it the state, then starts it (effSetSampleRate, effSetBlockSize, effMainsChanged 1:
//   prep, the switch) and plays its first block (first).
// - BM_AtOnceInFirstBlock: an audio editor's next render: a host whose position counts on with each block
//   suspends the plug-in, hands it the state, resumes it (prep), sets its position back to 0 and plays the
//   first block (first), which begins a new stream: the clear and the switch come at its start.
// One iteration per load (--loads, 16 by default; medians and largest over them). Time is the mean of
// the call that switches (manual time); CPU covers every block of the case (and the fresh instances) and
// means little. Counters: the block's period (period_us); the switching call's median and largest in µs
// and in % of the period (switch_*); the preparation's and the first block's (prep_*, first_*); the
// ordinary blocks', those more than 100 ms of audio from any load (ord_*); and the loads that did not
// switch as their case expects (missed: no silent frame within 100 ms of a faded load, or one within
// 100 ms of a load that should have switched at once).
// The plug-in runs in a scratch home of its own. Under a minute; a filter picks cases:
//
//   cmake --build build --target qv_switch_bench
//   build/tools/bench/qv_switch_bench --benchmark_counters_tabular=true [--loads N] [--plugin FILE]
//   build/tools/bench/qv_switch_bench --benchmark_counters_tabular=true --benchmark_filter='Faded.*rate:48000'
#include "SwitchRun.h"
#include "tests/support/ScratchHome.h"
#include <algorithm>
#include <cmath>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    struct KindRow { SwitchKind kind; bool everyParameter; const char* name; };
    constexpr KindRow kinds[] = {
        { SwitchKind::faded, false, "BM_FadedSwitch" },
        { SwitchKind::faded, true, "BM_FadedSwitchEveryParameter" },
        { SwitchKind::atOnceInPreparation, false, "BM_AtOnceInPreparation" },
        { SwitchKind::atOnceInFirstBlock, false, "BM_AtOnceInFirstBlock" },
    };

    /** qvclicks' states, B with every parameter moved from A (but the bypass and the limiter, which would
        change what the output is and its latency): a preset that shares nothing with the one before. */
    qvclicks::States everyParameterMoved (qvclicks::Vst2Plugin& plugin, const qvclicks::States& states)
    {
        qvclicks::States moved = states;
        plugin.setChunk (states.chunks[0]);
        for (int i = 0; i < plugin.numParameters(); ++i)
        {
            const auto name = plugin.parameterName (i);
            if (name != "Master Bypass" && name != "Master Limit")
                plugin.setParameter (i, std::fmod (plugin.getParameter (i) + 0.37f + 0.13f * (float) i, 1.0f));
        }
        moved.chunks[1] = plugin.getChunk();
        return moved;
    }
    constexpr int rates[] = { 44100, 48000, 96000, 192000 };
    constexpr int blocks[] = { 32, 64, 512, 4096 };

    /** Median and largest, in µs. */
    struct Spread
    {
        double median = 0.0, largest = 0.0;

        explicit Spread (std::vector<double> seconds)
        {
            if (seconds.empty())
                return;
            std::sort (seconds.begin(), seconds.end());
            median = 1.0e6 * seconds[seconds.size() / 2];
            largest = 1.0e6 * seconds.back();
        }
    };

    void reportCounters (benchmark::State& state, SwitchKind kind, double periodSeconds, const std::vector<LoadTiming>& timings,
                         const std::vector<double>& ordinary)
    {
        const auto spreadOf = [&timings] (double LoadTiming::*member)
        {
            std::vector<double> seconds;
            for (const auto& t : timings)
                seconds.push_back (t.*member);
            return Spread (seconds);
        };
        const auto switching = spreadOf (&LoadTiming::switching);
        const double periodUs = 1.0e6 * periodSeconds;

        state.counters["period_us"] = periodUs;
        if (kind == SwitchKind::faded)
        {
            state.counters["switch_med_us"] = switching.median;
            state.counters["switch_max_us"] = switching.largest;
        }
        else
        {
            const auto preparation = spreadOf (&LoadTiming::preparation), first = spreadOf (&LoadTiming::firstBlock);
            state.counters["prep_med_us"] = preparation.median;
            state.counters["prep_max_us"] = preparation.largest;
            state.counters["first_med_us"] = first.median;
            state.counters["first_max_us"] = first.largest;
        }
        state.counters["switch_med_pct"] = 100.0 * switching.median / periodUs;
        state.counters["switch_max_pct"] = 100.0 * switching.largest / periodUs;
        const Spread ordinarySpread (ordinary);
        state.counters["ord_med_us"] = ordinarySpread.median;
        state.counters["ord_max_us"] = ordinarySpread.largest;
        state.counters["missed"] = (double) std::count_if (timings.begin(), timings.end(),
                                                           [] (const LoadTiming& t) { return ! t.asExpected; });
    }

    void switchBenchmark (benchmark::State& state, const SwitchSettings& settings, SwitchKind kind)
    {
        const auto rate = (double) state.range (0);
        const auto block = (int) state.range (1);
        SwitchRun run (settings, kind, rate, block);
        if (! run.isOpen())
        {
            state.SkipWithError (run.error().c_str());
            return;
        }

        std::vector<LoadTiming> timings;
        int k = 0;
        for (auto _ : state)
        {
            timings.push_back (run.load (k++));
            if (! run.isOpen())   // a fresh instance that did not open
            {
                state.SkipWithError (run.error().c_str());
                return;
            }
            state.SetIterationTime (timings.back().switching);
        }
        reportCounters (state, kind, block / rate, timings, run.ordinaryCalls());
    }

    /** Takes --loads N and --plugin FILE out of what Google Benchmark left; false on anything else. */
    bool parse (int argc, char** argv, SwitchSettings& settings)
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string arg = argv[i];
            if (i + 1 >= argc || (arg != "--loads" && arg != "--plugin"))
                return false;
            const std::string value = argv[++i];
            if (arg == "--loads")
                settings.loads = std::atoi (value.c_str());
            else
                settings.pluginPath = value;
        }
        return settings.loads >= 1;
    }
}

int main (int argc, char** argv)
{
    qvtest::ScratchHome home ("qv_switch_bench");
    if (! home.isReady())
    {
        std::fprintf (stderr, "qv_switch_bench: no scratch home under /tmp\n");
        return 1;
    }

    benchmark::Initialize (&argc, argv);
    SwitchSettings settings;
    settings.pluginPath = QV_VST2_PLUGIN;
    if (! parse (argc, argv, settings))
    {
        std::fprintf (stderr, "usage: qv_switch_bench [benchmark options] [--loads N] [--plugin FILE]\n");
        return 1;
    }

    // Held for the whole run, so the .so stays loaded between the cases' instances.
    qvclicks::Vst2Plugin keeper (settings.pluginPath);
    if (! keeper.isOpen())
    {
        std::fprintf (stderr, "qv_switch_bench: %s\n", keeper.error().c_str());
        return 1;
    }
    settings.states = qvclicks::makeStates (keeper, settings.pluginPath, qvclicks::LoadCase::plain);
    if (settings.states.chunks[0].empty())
    {
        std::fprintf (stderr, "qv_switch_bench: the plug-in's chunk is not a host state block\n");
        return 1;
    }
    SwitchSettings everyParameter = settings;
    everyParameter.states = everyParameterMoved (keeper, settings.states);

    for (const auto& row : kinds)
    {
        const auto& caseSettings = row.everyParameter ? everyParameter : settings;
        auto* b = benchmark::RegisterBenchmark (row.name, [&caseSettings, kind = row.kind] (benchmark::State& s)
                                                { switchBenchmark (s, caseSettings, kind); });
        b->ArgNames ({ "rate", "block" })->UseManualTime()->Iterations (settings.loads)->Unit (benchmark::kMicrosecond);
        for (const int rate : rates)
            for (const int block : blocks)
                b->Args ({ rate, block });
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
