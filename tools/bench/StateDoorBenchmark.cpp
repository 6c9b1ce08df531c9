// Cost of a state from outside at each door, for the largest states the caps accept and for two that
// they refuse. Per door: the hand-over on the caller's thread (the host's thread for the host's state,
// the message thread for the preset doors), the application on the message thread, and the host's next
// save of the state once the state has been applied.
//
//   cmake --build build --target qv_state_bench
//   build/tools/bench/qv_state_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "plugin/PluginProcessor.h"
#include "plugin/state/HostStateBlock.h"
#include "ui/editor/presets/PresetArchive.h"
#include "tests/support/StateTextCases.h"
#include <benchmark/benchmark.h>

namespace
{
    /** The product's own state with a wave-shaper shape of n points, each with its three values. */
    std::string withShapeOf (const std::string& state, int n)
    {
        std::string shape = "<wsshape>";
        for (int i = 0; i < n; ++i)
            shape += "<point1 xfactor=\"0.5\" yfactor=\"0.25\" breakflag=\"1\"/>";
        shape += "</wsshape>";
        const auto start = state.find ("<wsshape");
        const auto end = state.find ("</wsshape>") + std::strlen ("</wsshape>");
        return state.substr (0, start) + shape + state.substr (end);
    }

    /** Each parameter's value written with 64 KiB of digits. */
    std::string withLongNumbers (std::string state, const juce::StringArray& ids)
    {
        const auto number = "0." + std::string (qvtest::valueTextCap - 2, '3');
        for (const auto& id : ids)
            state = qvtest::withAttribute (state, id.toStdString(), number);
        return state;
    }

    /** The product's own state with children carrying as many attributes as the parser takes, each
        name new to the process. */
    std::string withWideChildren (const std::string& state)
    {
        std::string children;
        int name = 0;
        for (int child = 0; child < 31; ++child)
        {
            children += "<wide";
            for (int i = 0; i < 2048; ++i)
                children += " n" + std::to_string (name++) + "=\"1\"";
            children += "/>";
        }
        const auto end = state.rfind ("</");
        return state.substr (0, end) + children + state.substr (end);
    }

    struct Texts
    {
        std::vector<std::pair<std::string, std::string>> all;   // name, text

        Texts()
        {
            QvtesselAudioProcessor p;
            const auto own = p.createStateText().toStdString();
            all = {
                { "own", own },
                { "padded to 8 MiB", qvtest::paddedTo (own, qvtest::stateTextCap) },
                { "numbers of 64 KiB", withLongNumbers (own, p.getParameterIds()) },
                { "shape of 21000 points", withShapeOf (own, 21000) },
                { "63488 attributes", withWideChildren (own) },
                { "65000 elements", withShapeOf (own, 0).replace (own.find ("<wsshape") + 9, 0, [] { std::string p; for (int i = 0; i < 65000; ++i) p += "<p/>"; return p; }()) },
                { "refused: order of 300000", qvtest::withAttribute (own, "procorder", "TB:" + std::string (299997, '1')) },
                { "refused: name of 50 MB", qvtest::withAttribute (own, "presetName", std::string (50000000, 'n')) },
            };
        }
    };

    const Texts& texts()
    {
        static const Texts t;
        return t;
    }

    void reportSize (benchmark::State& state, const std::string& text)
    {
        state.counters["MB"] = (double) text.size() / 1.0e6;
    }

    // The host's thread: parse, check, hand over (setStateInformation).
    void hostHandOver (benchmark::State& state, const std::string& text)
    {
        QvtesselAudioProcessor p;
        const auto block = [&text]
        {
            juce::MemoryOutputStream out;
            out.writeInt ((int) HostStateBlock::magic);
            out.writeInt ((int) text.size());
            out.write (text.data(), text.size());
            out.writeByte (0);
            return out.getMemoryBlock();
        }();
        for (auto _ : state)
            p.setStateInformation (block.getData(), (int) block.getSize());
        reportSize (state, text);
    }

    // The message thread: a preset archive read, parsed, checked and handed over (menu, step, drop).
    void archiveHandOver (benchmark::State& state, const std::string& text)
    {
        QvtesselAudioProcessor p;
        const auto archive = [&text]
        {
            juce::MemoryBlock entry (text.data(), text.size());
            juce::ZipFile::Builder builder;
            builder.addEntry (new juce::MemoryInputStream (entry, true), 1, "x.qvpreset", juce::Time());
            juce::MemoryOutputStream out;
            builder.writeToStream (out, nullptr);
            return out.getMemoryBlock();
        }();
        for (auto _ : state)
        {
            std::unique_ptr<juce::XmlElement> element;
            if (PresetArchive::read (archive.getData(), archive.getSize(), element).wasOk())
                p.setPendingState (std::move (element));
        }
        reportSize (state, text);
    }

    // The message thread: clipboard text parsed, checked and handed over (Paste).
    void pasteHandOver (benchmark::State& state, const std::string& text)
    {
        QvtesselAudioProcessor p;
        for (auto _ : state)
            if (text.size() <= PresetArchive::maxBytes)
                p.setPendingState (HostStateBlock::parseUtf8 (text.data(), (int) text.size()));
        reportSize (state, text);
    }

    // The message thread: the application of a handed-over state (timer 6).
    void apply (benchmark::State& state, const std::string& text)
    {
        QvtesselAudioProcessor p;
        const auto element = HostStateBlock::parseUtf8 (text.data(), (int) text.size());
        if (element == nullptr)
            return state.SkipWithError ("refused");
        for (auto _ : state)
            p.applyStateXml (element.get());
        reportSize (state, text);
    }

    // The host's thread: the next save once the state has been applied (getStateInformation).
    void saveAfter (benchmark::State& state, const std::string& text)
    {
        QvtesselAudioProcessor p;
        const auto element = HostStateBlock::parseUtf8 (text.data(), (int) text.size());
        if (element == nullptr)
            return state.SkipWithError ("refused");
        p.applyStateXml (element.get());
        juce::MemoryBlock saved;
        for (auto _ : state)
            p.getStateInformation (saved);
        state.counters["MB"] = (double) saved.getSize() / 1.0e6;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const struct { const char* name; void (*run) (benchmark::State&, const std::string&); bool refusedToo; } doors[] = {
        { "host hand-over", hostHandOver, true },
        { "archive hand-over", archiveHandOver, true },
        { "paste hand-over", pasteHandOver, true },
        { "apply", apply, false },
        { "save after", saveAfter, false },
    };
    for (const auto& door : doors)
        for (const auto& text : texts().all)
            if (door.refusedToo || text.first.rfind ("refused", 0) != 0)
                benchmark::RegisterBenchmark ((std::string (door.name) + " / " + text.first).c_str(),
                                              [run = door.run, &text] (benchmark::State& s) { run (s, text.second); })
                    ->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
