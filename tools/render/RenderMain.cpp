// qvrender: renders audio offline through the built legacy-interface plug-in, as an audio editor applies an
// effect to a selection, and compares renders. Each command that loads the plug-in runs in a scratch home
// of its own, so the plug-in never touches the user's settings or presets.
//
//   qvrender render IN.wav OUT.wav [--mode applied-first|at-once] [--state FILE] [--block 8192] [--level 1]
//                   [--prepare-rate HZ] [--resend-params] [--no-transport] [--preroll S] [--plugin FILE]
//   qvrender compare REFERENCE.wav OUTPUT.wav [--label TEXT]
//   qvrender state OUT [--set ID=VALUE]... [--text] [--list] [--plugin FILE]
//   qvrender signal sine|clicks|impulse OUT.wav [--seconds 6] [--rate 48000] [--hz 440] [--level 0.5]
//                   [--every-ms 250] [--at-ms 0]
//   qvrender onset FILE.wav [--from-ms 0]
//
// render: the state (a host state block file, or a file holding a state element's text) is handed over as
// Audacity hands one over (a program chunk); without --state the plug-in keeps its own. applied-first hands
// it over before the start and waits until the plug-in shows it applied (its parameters read back, bounded
// at 20 s), starts it, plays --preroll seconds of silence in real time (0.3 s: the echoes' clear and the
// fade-in after an application come with the first blocks) and then renders: the reference. at-once first
// hands the state to another instance and waits until it is applied there, as an editor holds an instance of
// the effect for its settings (so the plug-in's own thread runs), then starts the rendering instance, hands
// the state over, with --resend-params sets every parameter to the value it reads back, and renders at once. With --prepare-rate either starts the plug-in at that rate and sets the file's rate
// without a suspend just before the render, as Audacity 3.2.4 does with an instance it started at 44100
// (applied-first then gives what Audacity would render were the state in at once). Blocks of --block frames,
// as fast as they go. --level is what the host answers when asked its process level (Audacity 3.2.4
// answers 1; 2 is real time, 4 offline); the host reports a playing transport at 120 bpm, as Audacity does
// while it renders, unless --no-transport.
// compare: frames differing by more than 1e-4, and frames silent in both channels (|x| <= 1e-5) where the
// reference is not, as counts and milliseconds. state: writes the plug-in's own state with the attributes
// set (plain values, as the state holds them) as a host state block, or as text with --text; --list prints
// the parameters the host sees. onset: where a file first reaches half its peak (from --from-ms on).
#include "OfflineRender.h"
#include "TestSignals.h"
#include "Vst2Plugin.h"
#include "WavCompare.h"
#include "WavFile.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/StateTextCases.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
    using namespace qvrender;

    struct Arguments
    {
        std::vector<std::string> positional;
        std::map<std::string, std::string> options;
        std::vector<std::string> sets;
        std::string problem;

        bool has (const std::string& name) const { return options.count (name) != 0; }
        std::string text (const std::string& name, const std::string& fallback = {}) const
        {
            const auto it = options.find (name);
            return it == options.end() ? fallback : it->second;
        }
        double number (const std::string& name, double fallback) const
        {
            return has (name) ? std::atof (options.at (name).c_str()) : fallback;
        }
    };

    Arguments parse (int argc, char** argv)
    {
        static const char* const flags[] { "--resend-params", "--no-transport", "--text", "--list" };
        Arguments a;
        for (int i = 2; i < argc; ++i)
        {
            const std::string arg = argv[i];
            if (arg.rfind ("--", 0) != 0)
                a.positional.push_back (arg);
            else if (std::find (std::begin (flags), std::end (flags), arg) != std::end (flags))
                a.options[arg] = "1";
            else if (i + 1 >= argc)
                a.problem = arg + " needs a value";
            else if (arg == "--set")
                a.sets.push_back (argv[++i]);
            else
                a.options[arg] = argv[++i];
        }
        return a;
    }

    int fail (const std::string& problem)
    {
        std::fprintf (stderr, "qvrender: %s\n", problem.c_str());
        return 1;
    }

    std::string pluginPath (const Arguments& a)
    {
        return a.text ("--plugin", QV_VST2_PLUGIN);
    }

    /** A state file: a host state block as it is, or a state element's text made into one. */
    bool readState (const std::string& path, std::vector<unsigned char>& state)
    {
        std::ifstream in (path, std::ios::binary);
        const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        if (! in.is_open() || bytes.empty())
            return false;
        if (bytes.front() == '<')
            state = qvclicks::stateChunk (bytes);
        else
            state.assign (bytes.begin(), bytes.end());
        return true;
    }

    int renderCommand (const Arguments& a)
    {
        if (a.positional.size() != 2)
            return fail ("render IN.wav OUT.wav");
        RenderSettings settings;
        settings.pluginPath = pluginPath (a);
        const auto mode = a.text ("--mode", "applied-first");
        if (mode != "applied-first" && mode != "at-once")
            return fail ("--mode applied-first or at-once");
        settings.mode = mode == "at-once" ? Mode::atOnce : Mode::appliedFirst;
        settings.blockSize = (int) a.number ("--block", settings.blockSize);
        settings.processLevel = (int) a.number ("--level", settings.processLevel);
        settings.prepareRate = a.number ("--prepare-rate", 0.0);
        settings.resendParameters = a.has ("--resend-params");
        settings.transport = ! a.has ("--no-transport");
        settings.prerollSeconds = a.number ("--preroll", settings.prerollSeconds);
        if (settings.blockSize < 1 || settings.prerollSeconds < 0.0)
            return fail ("a block of at least 1 frame and no negative preroll");

        std::vector<unsigned char> state;
        if (a.has ("--state") && ! readState (a.text ("--state"), state))
            return fail ("cannot read the state " + a.text ("--state"));
        qvclicks::Recording input;
        if (const auto problem = qvclicks::readWav (a.positional[0], input); ! problem.empty())
            return fail (problem);

        qvtest::ScratchHome home ("qvrender");
        if (! home.isReady())
            return fail ("no scratch home under /tmp");
        const auto result = render (settings, state, input);
        if (! result.error.empty())
            return fail (result.error);
        if (! qvclicks::writeWav (result.output, a.positional[1]))
            return fail ("cannot write " + a.positional[1]);
        std::printf ("%s: %s, %zu frames at %.0f Hz in blocks of %d, level %d, latency %d; rendered in %.1f ms",
                     a.positional[1].c_str(), mode.c_str(), input.length(), input.sampleRate, settings.blockSize,
                     settings.processLevel, result.latency, result.renderMs);
        if (settings.mode == Mode::appliedFirst && ! state.empty())
            std::printf (" (state applied %.1f ms after the hand-over)", result.applyWaitMs);
        std::printf ("\n");
        return 0;
    }

    int compareCommand (const Arguments& a)
    {
        if (a.positional.size() != 2)
            return fail ("compare REFERENCE.wav OUTPUT.wav");
        qvclicks::Recording reference, output;
        for (const auto& [path, recording] : { std::pair (a.positional[0], &reference), std::pair (a.positional[1], &output) })
            if (const auto problem = qvclicks::readWav (path, *recording); ! problem.empty())
                return fail (problem);
        if (reference.sampleRate != output.sampleRate)
            return fail ("the two files have different rates");

        const auto c = compare (reference, output);
        std::printf ("%s%s%zu frames (%.1f ms)", a.text ("--label").c_str(), a.has ("--label") ? ": " : "",
                     c.frames, c.ms (c.frames));
        if (c.lengthDifference != 0)
            std::printf (", lengths differ by %zu frames", c.lengthDifference);
        std::printf ("; silent where the reference sounds: %zu frames (%.1f ms)", c.silentWhereSounding, c.ms (c.silentWhereSounding));
        if (c.silentWhereSounding != 0)
            std::printf (", from %.1f to %.1f ms", c.ms (c.firstSilentWhereSounding), c.ms (c.lastSilentWhereSounding));
        std::printf ("; differing: %zu frames (%.1f ms)", c.differing, c.ms (c.differing));
        if (c.differing != 0)
            std::printf (", the first at %.1f ms, by up to %.4f", c.ms (c.firstDiffering), c.largestDifference);
        std::printf ("\n");
        return 0;
    }

    int stateCommand (const Arguments& a)
    {
        if (a.positional.size() != 1 && ! a.has ("--list"))
            return fail ("state OUT [--set ID=VALUE]... [--text] | state --list");
        qvtest::ScratchHome home ("qvrender");
        if (! home.isReady())
            return fail ("no scratch home under /tmp");
        qvclicks::Vst2Plugin plugin (pluginPath (a));
        if (! plugin.isOpen())
            return fail (plugin.error());
        if (a.has ("--list"))
            for (int i = 0; i < plugin.numParameters(); ++i)
                std::printf ("%3d  %-32s %.6f\n", i, plugin.parameterName (i).c_str(), plugin.getParameter (i));
        if (a.positional.empty())
            return 0;

        auto text = qvclicks::stateText (plugin.getChunk());
        if (text.empty())
            return fail ("the plug-in's chunk is not a host state block");
        for (const auto& set : a.sets)
        {
            const auto equals = set.find ('=');
            if (equals == std::string::npos || equals == 0)
                return fail ("--set ID=VALUE, not " + set);
            text = qvtest::withAttribute (text, set.substr (0, equals), set.substr (equals + 1));
        }
        const auto block = qvclicks::stateChunk (text);
        std::ofstream out (a.positional[0], std::ios::binary);
        if (a.has ("--text"))
            out << text;
        else
            out.write (reinterpret_cast<const char*> (block.data()), (std::streamsize) block.size());
        return out.good() ? 0 : fail ("cannot write " + a.positional[0]);
    }

    int signalCommand (const Arguments& a)
    {
        if (a.positional.size() != 2)
            return fail ("signal sine|clicks|impulse OUT.wav");
        SignalSettings s;
        s.seconds = a.number ("--seconds", s.seconds);
        s.sampleRate = a.number ("--rate", s.sampleRate);
        s.hz = a.number ("--hz", s.hz);
        s.level = a.number ("--level", s.level);
        s.everyMs = a.number ("--every-ms", s.everyMs);
        s.atMs = a.number ("--at-ms", s.atMs);
        if (s.seconds <= 0.0 || s.sampleRate < 8000.0 || s.everyMs <= 0.0)
            return fail ("positive seconds and click spacing, and a rate of at least 8000 Hz");
        qvclicks::Recording signal;
        if (! makeSignal (a.positional[0], s, signal))
            return fail ("no signal " + a.positional[0]);
        return qvclicks::writeWav (signal, a.positional[1]) ? 0 : fail ("cannot write " + a.positional[1]);
    }

    int onsetCommand (const Arguments& a)
    {
        if (a.positional.size() != 1)
            return fail ("onset FILE.wav [--from-ms MS]");
        qvclicks::Recording recording;
        if (const auto problem = qvclicks::readWav (a.positional[0], recording); ! problem.empty())
            return fail (problem);
        const auto onset = findOnset (recording, a.number ("--from-ms", 0.0));
        if (onset.peak <= 0.0)
            std::printf ("%s: silent\n", a.positional[0].c_str());
        else
            std::printf ("%s: first at half the peak at %.2f ms, peak %.4f at %.2f ms\n", a.positional[0].c_str(),
                         onset.firstMs, onset.peak, onset.peakMs);
        return 0;
    }
}

int main (int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    const auto arguments = parse (argc, argv);
    if (! arguments.problem.empty())
        return fail (arguments.problem);
    if (command == "render")  return renderCommand (arguments);
    if (command == "compare") return compareCommand (arguments);
    if (command == "state")   return stateCommand (arguments);
    if (command == "signal")  return signalCommand (arguments);
    if (command == "onset")   return onsetCommand (arguments);
    return fail ("usage: qvrender render|compare|state|signal|onset ... (see the head of tools/render/RenderMain.cpp)");
}
