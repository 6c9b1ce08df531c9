// Cost of a state from outside at each door, for the largest states the caps accept and for four that
// they refuse. Per door, on the message thread while the host plays: the parse, the check, every value
// stored (the parameters are moved off the state's before each door, outside the timing) and the rest
// applied, as a door on the message thread does it all before it returns; the application of an element
// on its own; and the next saves once the state has been applied: the host's, and a preset's.
//
//   cmake --build build --target qv_state_bench
//   build/tools/bench/qv_state_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "plugin/PluginProcessor.h"
#include "plugin/state/HostStateBlock.h"
#include "plugin/state/RetainedTrees.h"
#include "plugin/state/SafeXml.h"
#include "plugin/state/StateTextCaps.h"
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

    /** The product's own state with a shape of 2048 attributes to an element, each name new to the
        process: stemBytes of 'n' and a number. Every save writes the shape back. */
    std::string withWideShape (const std::string& state, int elements, size_t stemBytes)
    {
        return qvtest::withRetainedTrees (state, qvtest::wideShape (elements, stemBytes));
    }

    /** The product's own state with a shape of as many elements of 2048 empty attributes as the
        retained-tree cap and the parser take, their names as short as names can be: the most work for
        the framework's writer, which goes through an element's attributes for each one it adds. */
    std::string withWidestShape (const std::string& state)
    {
        const std::string first = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
        const std::string next = first + "0123456789-.";
        std::string element = "<w";
        for (size_t i = 0; i < first.size(); ++i)
            element += std::string (" ") + first[i] + "=\"\"";
        for (size_t i = 0; i < 2048 - first.size(); ++i)
            element += std::string (" ") + first[i / next.size()] + next[i % next.size()] + "=\"\"";
        element += "/>";

        const auto writtenBytes = [] (const std::string& shape)
        {
            const auto tree = HostStateBlock::parseText (shape);
            return tree != nullptr ? RetainedTrees::writtenBytes (*tree).indented : (size_t) -1;
        };
        std::string elements;
        const int rootAttributes = HostStateBlock::parseText (state)->getNumAttributes();
        for (int n = 1; (n + 1) * 2048 + rootAttributes <= SafeXml::maxAttributes
                        && writtenBytes ("<wsshape>" + elements + element + "</wsshape>") <= StateTextCaps::maxRetainedTreeBytes; ++n)
            elements += element;
        return qvtest::withRetainedTrees (state, "<wsshape>" + elements + "</wsshape>");
    }

    /** The product's own state with a shape that takes the whole retained-tree cap once saved, every
        value full of one character the writer escapes. */
    std::string withEscapedShape (const std::string& state, size_t unit)
    {
        return qvtest::withRetainedTrees (state, qvtest::treeWrittenAs ("wsshape", qvtest::retainedTreeCap,
                                                                         qvtest::escapedUnits()[unit]));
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
                { "shape of 1100 points", withShapeOf (own, 1100) },
                { "widest shape", withWidestShape (own) },
                { "shape of quote marks", withEscapedShape (own, 0) },
                { "shape of U+1F600", withEscapedShape (own, 3) },
                { "refused: order of 300000", qvtest::withAttribute (own, "procorder", "TB:" + std::string (299997, '1')) },
                { "refused: name of 50 MB", qvtest::withAttribute (own, "presetName", std::string (50000000, 'n')) },
                { "refused: shape of 63488 attributes", withWideShape (own, 31, 1) },
                { "refused: shape of 65000 elements", withShapeOf (own, 0).replace (own.find ("<wsshape") + 9, 0, [] { std::string p; for (int i = 0; i < 65000; ++i) p += "<p/>"; return p; }()) },
            };
        }
    };

    const Texts& texts()
    {
        static const Texts t;
        return t;
    }

    /** A processor whose host plays. Before each door, outside the timing, every parameter and the preset
        name are moved off the state's, so that the door stores every value, and a block runs. */
    struct PlayedProcessor
    {
        PlayedProcessor() { p.prepareToPlay (48000.0, 512); }

        void playOutsideTiming (benchmark::State& state)
        {
            state.PauseTiming();
            moved = ! moved;
            for (int i = 0; i < p.getParameterIds().size(); ++i)
                p.getValueTreeState().getParameter (p.getParameterIds()[i])->setValueNotifyingHost (moved ? 0.37f : 0.61f);
            p.setPresetName (moved ? "moved" : "moved again");
            juce::MidiBuffer midi;
            silence.clear();
            p.processBlock (silence, midi);
            state.ResumeTiming();
        }

        bool moved = false;

        QvtesselAudioProcessor p;
        juce::AudioBuffer<float> silence { 3, 512 };
    };

    void reportSize (benchmark::State& state, const std::string& text)
    {
        state.counters["MB"] = (double) text.size() / 1.0e6;
    }

    // The host's door: parse, check, store the values, apply the rest (setStateInformation).
    void hostHandOver (benchmark::State& state, const std::string& text)
    {
        PlayedProcessor played;
        auto& p = played.p;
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
        {
            played.playOutsideTiming (state);
            p.setStateInformation (block.getData(), (int) block.getSize());
        }
        reportSize (state, text);
    }

    // The message thread: a preset archive read, parsed, checked and handed over (menu, step, drop).
    void archiveHandOver (benchmark::State& state, const std::string& text)
    {
        PlayedProcessor played;
        auto& p = played.p;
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
            played.playOutsideTiming (state);
            std::unique_ptr<juce::XmlElement> element;
            if (PresetArchive::read (archive.getData(), archive.getSize(), element).wasOk())
                p.setPendingState (std::move (element));
        }
        reportSize (state, text);
    }

    // The message thread: clipboard text parsed, checked and handed over (Paste).
    void pasteHandOver (benchmark::State& state, const std::string& text)
    {
        PlayedProcessor played;
        auto& p = played.p;
        for (auto _ : state)
        {
            played.playOutsideTiming (state);
            if (text.size() <= PresetArchive::maxBytes)
                p.setPendingState (HostStateBlock::parseUtf8 (text.data(), (int) text.size()));
        }
        reportSize (state, text);
    }

    /** The element of a state text the doors take, or nullptr. */
    std::unique_ptr<juce::XmlElement> taken (const std::string& text)
    {
        auto element = HostStateBlock::parseUtf8 (text.data(), (int) text.size());
        if (element != nullptr && StateTextCaps::check (*element).failed())
            element.reset();
        return element;
    }

    // The message thread: an element applied at once, its values already held after the first time.
    void apply (benchmark::State& state, const std::string& text)
    {
        QvtesselAudioProcessor p;
        const auto element = taken (text);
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
        const auto element = taken (text);
        if (element == nullptr)
            return state.SkipWithError ("refused");
        p.applyStateXml (element.get());
        juce::MemoryBlock saved;
        for (auto _ : state)
            p.getStateInformation (saved);
        state.counters["MB"] = (double) saved.getSize() / 1.0e6;
    }

    // The message thread: a preset saved once the state has been applied (the archive's bytes, as Save
    // writes them).
    void presetSaveAfter (benchmark::State& state, const std::string& text)
    {
        QvtesselAudioProcessor p;
        const auto element = taken (text);
        if (element == nullptr)
            return state.SkipWithError ("refused");
        p.applyStateXml (element.get());
        juce::MemoryBlock archive;
        for (auto _ : state)
            PresetArchive::build (p.createStateXml(), "x.qvpreset", juce::Time(), archive);
        state.counters["MB"] = (double) PresetArchive::entryText (p.createStateXml()).getSize() / 1.0e6;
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
        { "preset save after", presetSaveAfter, false },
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
