// Cost of the settings file on the thread that creates a plug-in instance (the host's) and on the
// message thread that saves it: loading a file at the key cap (with short values, and with values
// filling it to the size cap), loading a file packed with 55,000 keys (refused by the key cap and kept
// aside), and a save of one change into a file at the caps (read again, merged, written and synced).
// The files live in a temporary folder, never in the user's settings folder.
//
//   build/tools/bench/qv_bench --benchmark_filter=Settings --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "plugin/state/PluginSettingsFile.h"
#include "tests/support/SettingsTexts.h"
#include <benchmark/benchmark.h>

namespace
{
    struct Folder
    {
        juce::TemporaryFile holder;
        juce::File root { holder.getFile() };
        juce::File file { root.getChildFile ("settings.ini") };
        Folder()  { root.createDirectory(); }
        ~Folder() { root.deleteRecursively (false); }

        void write (const std::string& text) const { file.replaceWithData (text.data(), text.size()); }
    };

    const std::string& textOf (int which)
    {
        static const std::string texts[] = {
            qvtest::settingsWithKeys (PluginSettingsFile::maxKeys, "v"),
            qvtest::settingsWithKeys (PluginSettingsFile::maxKeys, std::string (990, 'v')),
            qvtest::settingsWithShortKeys (55000),
        };
        return texts[which];
    }

    const char* const textNames[] = { "1024 keys, 35 KB", "1024 keys, 1 MB", "55000 keys, 1 MB (kept aside)" };

    void BM_SettingsLoad (benchmark::State& state)
    {
        Folder folder;
        const auto& text = textOf ((int) state.range (0));
        const bool keptAside = state.range (0) == 2;
        folder.write (text);
        for (auto _ : state)
        {
            if (keptAside)
            {
                state.PauseTiming();
                folder.write (text);
                state.ResumeTiming();
            }
            PluginSettingsFile settings (folder.file);
            benchmark::DoNotOptimize (settings.getNumKeys());
        }
        state.SetLabel (textNames[state.range (0)]);
        state.counters["keys"] = (double) PluginSettingsFile (folder.file).getNumKeys();
    }

    void BM_SettingsSave (benchmark::State& state)
    {
        Folder folder;
        folder.write (textOf ((int) state.range (0)));
        PluginSettingsFile settings (folder.file);
        int change = 0;
        for (auto _ : state)
        {
            settings.setValue ("window_scalefactor", ++change);
            if (settings.saveIfNeeded().failed())
                return state.SkipWithError ("save failed");
        }
        state.SetLabel (textNames[state.range (0)]);
        state.counters["MB"] = (double) folder.file.getSize() / 1.0e6;
    }
}

BENCHMARK (BM_SettingsLoad)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SettingsSave)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
