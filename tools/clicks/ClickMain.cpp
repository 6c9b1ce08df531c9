// qvclicks: hears the built legacy-interface plug-in as a musician would while a host loads states. A
// steady 220 Hz sine plays through it in real time; every 2 s the host's thread loads state A or B (both
// with echoes, at different delay times), and the output around each load is checked for clicks (a
// curvature more than 8 times the steadier state's), for the dip the load makes (one exactly silent
// stretch where the sound switches, in time, and a dip no longer than the two fades and the limiter's
// look-ahead, the new state's level held after it and equal to that state's as a fresh instance plays
// it), for the parameters read back, and for a level above the steady one. Each run has a scratch home of
// its own, so the plug-in never touches the user's settings or presets.
//
//   qvclicks [--case plain|limiter|reprepare|resume-then-load|two-doors] [--rate 48000] [--block 512]
//            [--call N] [--burst N] [--pause S] [--loads N] [--editor [--idle-every MS] [--busy-after MS[-MS]]]
//            [--plugin FILE] [--verbose] [--wav FILE] [--fail-on-click]
//   qvclicks --matrix [--jobs N] [--plugin FILE] [--verbose] [--fail-on-click]
//
// Cases: plain loads A, B, A, ...; limiter the same with the limiter on in B; reprepare re-prepares the
// plug-in (effMainsChanged 0 then 1) from the audio thread 0, 10, ... 150 ms after each load;
// resume-then-load re-prepares it from the audio thread when each load falls due and waits there, its next
// call only once the load's call has returned (a host without time info that restores a state between
// deactivation and activation while it plays), then plays on paced to the clock; two-doors follows each
// load with state C (another delay time, a drier mix: its dry sound louder) from a second host thread,
// stored during the call that starts 0, 4, ... 40 ms of audio after the first load's call returned (in turn
// over the loads), or during the call that holds the end of the first state's fade if that comes first; the
// door is held open during that call (its first value stored tells the host, which answers once the call
// is made), so the output must wait at the silence for it and switch once, to C. Its dip may be longer by
// the silence the door held (up to 100 ms); --verbose shows per load the offset and where the call stood
// against the silence. Neither of the last two takes --pause.
//
// --block is the block the plug-in is prepared for; by default the host calls once per block. --burst N
// makes N calls back to back once per N blocks (a host that processes ahead of its device), --call N
// makes each call N samples long (longer than the block: a host that passes more than it prepared).
// --pause S has the host make no call for S seconds plus one burst's period before each load (from the
// start of its last burst before the pause to the start of its first after it) and resume, the load
// coming right after that first burst (a host that starts or resumes, with the load in its first gap).
// --editor opens the plug-in's editor in a window of the host's (effEditOpen), as a musician's host shows
// it: the thread that loads the states is then the plug-in's message thread, which runs the plug-in's
// messages only when it calls effEditIdle, every --idle-every MS (20); --busy-after MS[-MS] keeps it busy,
// calling nothing, that long after each load, spread evenly over the loads (loads then come every 2 s,
// or 1 s more than the longest busy time). The editor needs an X display: run under
// xvfb-run -a -s "-screen 0 1920x1080x24"; without one the run fails at once.
// --matrix runs every case at 44100 and 48000 Hz and blocks of 64, 512 and 2048 called once per block;
// every case but two-doors in bursts of 16 x 256, 64 x 64 and 32 x 1024 at 48 kHz, 32 x 64 at 44.1 kHz
// and calls of 4096 on a block of 512 at 48 kHz; plain, limiter and reprepare with a 5 s pause before each
// load, bursts of 16 x 256 and 64 x 64, calls of 4096 on 512 and one call per block of 512 at 48 kHz; and
// plain with the editor open, blocks of 1024 at 48 kHz with the host's thread busy 0-3000 ms after each of
// 7 loads, busy 500-580 ms after each of 21, and idling every 300, 450 and 600 ms (so it needs an X display
// too); N runs at a time (each in a process of its own), and prints one table. --verbose adds a line per
// load, --wav writes the recorded output. The exit code is 0 once the measurement ran, whatever it heard;
// with --fail-on-click it is 2 when any load clicked. It is 1 when a run could not take place.
#include "ClickReport.h"
#include "WavFile.h"
#include "tests/support/ScratchHome.h"
#include "tools/common/HostParentWindow.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
    using namespace qvclicks;

    struct Options
    {
        RunSettings run;
        bool matrix = false, verbose = false, failOnClick = false;
        int jobs = 0;
        std::string wavPath;
    };

    const AnalysisSettings analysis;

    int usage (const char* problem)
    {
        std::fprintf (stderr, "qvclicks: %s\n"
                              "usage: qvclicks [--case plain|limiter|reprepare|resume-then-load|two-doors] [--rate HZ] [--block N]\n"
                              "                [--call N] [--burst N] [--pause S] [--loads N] [--editor [--idle-every MS] [--busy-after MS[-MS]]]\n"
                              "                [--plugin FILE] [--verbose] [--wav FILE] [--fail-on-click]\n"
                              "       qvclicks --matrix [--jobs N] [--plugin FILE] [--verbose] [--fail-on-click]\n"
                              "--editor, and --matrix which holds editor runs, need an X display: run them under\n"
                              "xvfb-run -a -s \"-screen 0 1920x1080x24\" qvclicks ...\n",
                      problem);
        return 1;
    }

    /** "500" or "500-580" (ms) into the busy times; false for anything else. */
    bool parseBusy (const std::string& value, RunSettings& run)
    {
        double from = 0.0, to = 0.0;
        char dash = 0, extra = 0;
        const int read = std::sscanf (value.c_str(), "%lf%c%lf%c", &from, &dash, &to, &extra);
        if (read == 1)
            to = from;
        else if (read != 3 || dash != '-')
            return false;
        if (! (from >= 0.0 && to >= from && to <= 60000.0))
            return false;
        run.busyFromSeconds = from / 1000.0;
        run.busyToSeconds = to / 1000.0;
        return true;
    }

    /** Fills options from the command line; the text of the first problem, or empty. */
    std::string parse (int argc, char** argv, Options& o)
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string arg = argv[i];
            bool* const flag = arg == "--matrix" ? &o.matrix : arg == "--verbose" ? &o.verbose
                             : arg == "--fail-on-click" ? &o.failOnClick : arg == "--editor" ? &o.run.editor : nullptr;
            if (flag != nullptr)
            {
                *flag = true;
                continue;
            }
            if (i + 1 >= argc)
                return arg + ": unknown, or without its value";

            const std::string value = argv[++i];
            if (arg == "--case" && ! caseFromName (value, o.run.loadCase))
                return "no case " + value;
            if (arg == "--rate") o.run.sampleRate = std::atof (value.c_str());
            else if (arg == "--block") o.run.blockSize = std::atoi (value.c_str());
            else if (arg == "--call") o.run.callSize = std::atoi (value.c_str());
            else if (arg == "--burst") o.run.burst = std::atoi (value.c_str());
            else if (arg == "--pause") o.run.pauseSeconds = std::atof (value.c_str());
            else if (arg == "--loads") o.run.loads = std::atoi (value.c_str());
            else if (arg == "--jobs") o.jobs = std::atoi (value.c_str());
            else if (arg == "--idle-every") o.run.idleEverySeconds = std::atof (value.c_str()) / 1000.0;
            else if (arg == "--busy-after" && ! parseBusy (value, o.run)) return "--busy-after takes MS or MS-MS, not " + value;
            else if (arg == "--plugin") o.run.pluginPath = value;
            else if (arg == "--wav") o.wavPath = value;
            else if (arg != "--case" && arg != "--busy-after") return arg + ": unknown";
        }
        if (o.run.sampleRate < 8000.0 || o.run.blockSize < 1 || o.run.callSize < 0 || o.run.burst < 1 || o.run.loads < 0
            || ! (o.run.pauseSeconds >= 0.0 && o.run.pauseSeconds <= 60.0))
            return "a rate of at least 8000 Hz, a block of at least 1 sample, calls of no negative size, bursts of at "
                   "least 1 call, no negative number of loads and pauses of 0 to 60 s";
        const auto& traits = traitsOf (o.run.loadCase);
        if (o.run.pauseSeconds > 0.0 && (traits.reprepare == Reprepare::beforeLoad || traits.secondDoor))
            return std::string ("--pause goes with plain, limiter and reprepare, not ") + traits.name;
        if (o.matrix && ! o.wavPath.empty())
            return "--wav records one run, not the matrix";
        if (! (o.run.idleEverySeconds > 0.0 && o.run.idleEverySeconds <= 10.0))
            return "--idle-every takes more than 0 and at most 10000 ms";
        const bool hostThreadSet = o.run.busyToSeconds > 0.0 || o.run.idleEverySeconds != RunSettings().idleEverySeconds;
        if (o.matrix && (o.run.editor || hostThreadSet))
            return "--matrix holds editor runs of its own: --editor, --busy-after and --idle-every go with one run";
        if (! o.run.editor && hostThreadSet)
            return "--busy-after and --idle-every are the editor's host thread: they go with --editor";
        return {};
    }

    /** Runs one case in a scratch home, analyses it, and writes what was asked for. */
    Row measure (const RunSettings& settings, const Options& options)
    {
        auto row = rowFor (settings);
        qvtest::ScratchHome home ("qvclicks");
        if (! home.isReady())
        {
            std::fprintf (stderr, "qvclicks: no scratch home under /tmp\n");
            return row;
        }

        const auto record = runCase (settings);
        if (! record.error.empty())
        {
            std::fprintf (stderr, "qvclicks: %s\n", record.error.c_str());
            return row;
        }
        const auto results = analyseLoads (record.recording, record.loads, analysis);
        row = rowOf (settings, record, results, analysis);
        if (options.verbose)
        {
            const auto text = describeLoads (settings, record, results, analysis);
            std::fwrite (text.data(), 1, text.size(), stdout);   // in one piece beside other runs
            std::fflush (stdout);
        }
        if (! options.wavPath.empty() && ! writeWav (record.recording, options.wavPath))
            std::fprintf (stderr, "qvclicks: cannot write %s\n", options.wavPath.c_str());
        return row;
    }

    std::vector<RunSettings> matrixRuns (const RunSettings& base)
    {
        // How hosts call: once per block, and in bursts or calls longer than the block prepared; and hosts
        // that resume after a pause, the load in their first gap (one call per block as the control).
        struct Cadence { double rate; int block, call, burst; double pause = 0.0; };
        std::vector<Cadence> cadences;
        for (const double rate : { 44100.0, 48000.0 })
            for (const int block : { 64, 512, 2048 })
                cadences.push_back ({ rate, block, block, 1 });
        for (const Cadence c : { Cadence { 48000.0, 256, 256, 16 }, Cadence { 48000.0, 64, 64, 64 },
                                 Cadence { 48000.0, 1024, 1024, 32 }, Cadence { 44100.0, 64, 64, 32 },
                                 Cadence { 48000.0, 512, 4096, 1 },
                                 Cadence { 48000.0, 256, 256, 16, 5.0 }, Cadence { 48000.0, 64, 64, 64, 5.0 },
                                 Cadence { 48000.0, 512, 4096, 1, 5.0 }, Cadence { 48000.0, 512, 512, 1, 5.0 } })
            cadences.push_back (c);

        // The cases that leave the host's timing alone take every cadence; a load right after a
        // re-preparation takes no pause, and two doors are heard once per block.
        const auto takes = [] (LoadCase loadCase, const Cadence& c)
        {
            const auto& traits = traitsOf (loadCase);
            if (traits.secondDoor)
                return c.burst == 1 && c.call == c.block && c.pause == 0.0;
            return c.pause == 0.0 || traits.reprepare != Reprepare::beforeLoad;
        };
        std::vector<RunSettings> runs;
        for (const auto loadCase : { LoadCase::plain, LoadCase::limiter, LoadCase::reprepare, LoadCase::resumeThenLoad, LoadCase::twoDoors })
            for (const auto& c : cadences)
            {
                if (! takes (loadCase, c))
                    continue;
                auto run = base;
                run.loadCase = loadCase;
                run.sampleRate = c.rate;
                run.blockSize = c.block;
                run.callSize = c.call;
                run.burst = c.burst;
                run.pauseSeconds = c.pause;
                runs.push_back (run);
            }

        // A musician's host with the editor open, its thread (the plug-in's message thread) busy after
        // each load or idling the editor seldom.
        struct EditorHost { int loads; double idleEvery, busyFrom, busyTo; };
        for (const auto& e : { EditorHost { 7, 0.02, 0.0, 3.0 }, EditorHost { 21, 0.02, 0.5, 0.58 }, EditorHost { 10, 0.3, 0.0, 0.0 },
                               EditorHost { 10, 0.45, 0.0, 0.0 }, EditorHost { 10, 0.6, 0.0, 0.0 } })
        {
            auto run = base;
            run.sampleRate = 48000.0;
            run.blockSize = run.callSize = 1024;
            run.editor = true;
            run.loads = e.loads;
            run.idleEverySeconds = e.idleEvery;
            run.busyFromSeconds = e.busyFrom;
            run.busyToSeconds = e.busyTo;
            runs.push_back (run);
        }
        return runs;
    }

    /** Editor runs need an X display: checked before anything runs, so a matrix fails at once. */
    std::string displayProblem (const std::vector<RunSettings>& runs)
    {
        if (std::none_of (runs.begin(), runs.end(), [] (const RunSettings& r) { return r.editor; }))
            return {};
        qvcommon::HostParentWindow probe (1, 1);
        return probe.isOpen() ? std::string() : probe.problem() + ": the editor runs need one (run under xvfb-run -a -s \"-screen 0 1920x1080x24\")";
    }

    /** Runs each setting in a child process of its own, up to jobs at a time, the longest first so that the
        last to end ends soon after the others; the rows in the settings' order. */
    std::vector<Row> runInChildren (const std::vector<RunSettings>& runs, const Options& options, int jobs)
    {
        struct Child { pid_t pid; int pipe; size_t index; };
        std::vector<Row> rows;
        for (const auto& run : runs)
            rows.push_back (rowFor (run));
        std::vector<size_t> order (runs.size());
        std::iota (order.begin(), order.end(), 0);
        std::stable_sort (order.begin(), order.end(), [&runs] (size_t a, size_t b) { return runSeconds (runs[a]) > runSeconds (runs[b]); });

        std::vector<Child> children;
        for (size_t started = 0; started < runs.size() || ! children.empty();)
        {
            if (started < runs.size() && (int) children.size() < jobs)
            {
                const size_t next = order[started++];
                int ends[2];
                if (::pipe (ends) != 0)
                    break;
                std::fflush (stdout);
                const pid_t pid = ::fork();
                if (pid == 0)
                {
                    ::close (ends[0]);
                    const Row row = measure (runs[next], options);
                    const bool sent = ::write (ends[1], &row, sizeof (row)) == (ssize_t) sizeof (row);
                    std::fflush (stdout);
                    ::_exit (sent ? 0 : 1);
                }
                ::close (ends[1]);
                if (pid < 0)
                {
                    ::close (ends[0]);
                    break;
                }
                children.push_back ({ pid, ends[0], next });
                continue;
            }

            int status = 0;
            const pid_t done = ::waitpid (-1, &status, 0);
            const auto child = std::find_if (children.begin(), children.end(), [done] (const Child& c) { return c.pid == done; });
            if (child == children.end())
                break;
            Row row;
            if (::read (child->pipe, &row, sizeof (row)) == (ssize_t) sizeof (row))
                rows[child->index] = row;
            ::close (child->pipe);
            std::fprintf (stderr, "qvclicks: %s: %s\n", describeRun (rows[child->index]).c_str(),
                          rows[child->index].ran ? "done" : "did not run");
            children.erase (child);
        }
        for (const auto& child : children)   // only after a failed pipe or fork
        {
            ::waitpid (child.pid, nullptr, 0);
            ::close (child.pipe);
        }
        return rows;
    }
}

int main (int argc, char** argv)
{
    Options options;
    options.run.pluginPath = QV_VST2_PLUGIN;
    if (const auto problem = parse (argc, argv, options); ! problem.empty())
        return usage (problem.c_str());

    const auto runs = options.matrix ? matrixRuns (options.run) : std::vector<RunSettings> { options.run };
    if (const auto problem = displayProblem (runs); ! problem.empty())
    {
        std::fprintf (stderr, "qvclicks: %s\n", problem.c_str());
        return 1;
    }

    std::vector<Row> rows;
    if (options.matrix)
    {
        const int cores = (int) std::thread::hardware_concurrency();
        rows = runInChildren (runs, options, options.jobs > 0 ? options.jobs : std::max (1, cores / 2));
    }
    else
    {
        rows.push_back (measure (options.run, options));
    }

    printTable (rows, analysis);
    bool allRan = true, clicked = false;
    for (const auto& row : rows)
    {
        allRan = allRan && row.ran;
        clicked = clicked || (row.ran && row.summary.clicks > 0);
    }
    if (! allRan)
        return 1;
    return options.failOnClick && clicked ? 2 : 0;
}
