#pragma once

#include "ClickAnalysis.h"
#include <string>
#include <vector>

/** One measured run: the plug-in plays a steady sine paced to the wall clock on an audio thread while
    another thread loads two states with echoes, A and B, alternately, as a host would. The audio thread
    calls as hosts do: once per block, in bursts of several calls back to back (a host that processes
    ahead of its device, or runs a small block several times per period), or in calls longer than the
    block it prepared. It may also make no call for a while before each load and resume, the load then
    coming right after its first burst, in the host's first gap. */
namespace qvclicks
{
    enum class LoadCase
    {
        plain,       // A, B, A, ...
        limiter,     // the same, with the limiter off in A and on in B
        reprepare    // plain loads, each followed by a re-preparation d ms later (d = 0, 10, ... 150 ms)
    };

    const char* caseName (LoadCase c) noexcept;
    /** False for a name that is none of the cases. */
    bool caseFromName (const std::string& name, LoadCase& c);

    struct RunSettings
    {
        std::string pluginPath;
        LoadCase loadCase = LoadCase::plain;
        double sampleRate = 48000.0;
        int blockSize = 512;           // the prepared block
        int callSize = 0;              // samples per call; 0: the prepared block
        int burst = 1;                 // calls back to back per period of burst x callSize samples
        int loads = 0;                 // 0: the case's own count (10, or 16 so each re-preparation delay occurs)
        double periodSeconds = 2.0;    // from one load to the next
        double warmUpSeconds = 2.5;    // before the first load
        double pauseSeconds = 0.0;     // > 0: no call this long before each load, which comes right after the
                                       // first burst once the host resumes
    };

    int loadCount (const RunSettings& settings) noexcept;
    /** The samples of one call: callSize, or the prepared block. */
    int samplesPerCall (const RunSettings& settings) noexcept;
    /** How long after load k the reprepare case re-prepares the plug-in. */
    double reprepareDelayMs (int load) noexcept;

    struct RunRecord
    {
        Recording recording;           // the main stereo output
        std::vector<double> loads;     // where each load was called, in samples
        std::vector<double> reprepares;    // where each re-preparation ran, in samples
        std::vector<float> processMs;  // how long each processReplacing call took
        std::vector<float> lateMs;     // how long after its burst's deadline each call started
        bool realTime = false;         // the audio thread ran at a real-time priority
        std::string error;             // empty when the run took place
    };

    /** Loads the plug-in and runs the case in real time (warm-up plus one period and one pause per load). */
    RunRecord runCase (const RunSettings& settings);
}
