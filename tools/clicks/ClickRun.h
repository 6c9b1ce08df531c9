#pragma once

#include "ClickAnalysis.h"
#include "ClickStates.h"
#include <string>
#include <vector>

/** One measured run: the plug-in plays a steady sine paced to the wall clock on an audio thread while
    the host's thread loads two states with echoes, A and B, alternately, as a host would. The audio
    thread calls as hosts do: once per block, in bursts of several calls back to back (a host that
    processes ahead of its device, or runs a small block several times per period), or in calls longer
    than the block it prepared. It may also make no call for a while before each load and resume, the load
    then coming right after its first burst, in the host's first gap. With the editor open, the host's
    thread is the plug-in's message thread: it idles the editor at its cadence, and after each load may be
    busy for a while, calling nothing. In the two-doors case a second host thread hands a third state over
    after each load, while the first one fades out (see SecondDoor.h). */
namespace qvclicks
{
    struct RunSettings
    {
        std::string pluginPath;
        LoadCase loadCase = LoadCase::plain;
        double sampleRate = 48000.0;
        int blockSize = 512;           // the prepared block
        int callSize = 0;              // samples per call; 0: the prepared block
        int burst = 1;                 // calls back to back per period of burst x callSize samples
        int loads = 0;                 // 0: the case's own count
        double warmUpSeconds = 2.5;    // before the first load
        double pauseSeconds = 0.0;     // > 0: no call this long before each load, which comes right after the
                                       // first burst once the host resumes
        bool editor = false;           // the editor open on the host's thread, the plug-in's message thread
        double idleEverySeconds = 0.02;    // with the editor: effEditIdle this often while that thread is free
        double busyFromSeconds = 0.0, busyToSeconds = 0.0;   // that thread busy (no call into the plug-in)
                                       // this long after each load, spread evenly over the loads in turn
    };

    int loadCount (const RunSettings& settings) noexcept;
    /** From one load to the next: 2 s, longer when the host's thread is busy longer than 1 s after a load. */
    double loadPeriodSeconds (const RunSettings& settings) noexcept;
    /** How long a run plays: its warm-up, and a period and a pause per load. */
    double runSeconds (const RunSettings& settings) noexcept;
    /** How long the host's thread is busy after load k. */
    double busySeconds (const RunSettings& settings, int load) noexcept;
    /** The samples of one call: callSize, or the prepared block. */
    int samplesPerCall (const RunSettings& settings) noexcept;
    /** How long after load k the reprepare case re-prepares the plug-in. */
    double reprepareDelayMs (int load) noexcept;
    /** How long after load k's call returned the two-doors case's second door comes, in ms of audio: 0, 4,
        ... 40 in turn. */
    double secondDoorOffsetMs (int load) noexcept;

    /** A pair's second door (two-doors): where it came, and its call. */
    struct DoorRecord
    {
        double offsetMs = 0.0;         // asked: secondDoorOffsetMs
        double firstReturnedAt = 0.0;  // where the first door's call returned, in samples
        double heardAt = -1.0;         // the first sample of the call it stored during (-1: none)
        bool storingHeard = false;     // it was storing when that call began
        double storedAfterMs = -1.0;   // from its call's start to the first value it stored (-1: none told)
        double callMs = 0.0;           // its call (effSetChunk)
    };

    struct RunRecord
    {
        Recording recording;           // the main stereo output
        std::vector<Load> loads;
        std::vector<float> loadCallMs;     // how long each load call (effSetChunk) took
        std::vector<double> reprepares;    // where each re-preparation ran, in samples
        std::vector<DoorRecord> secondDoors;   // per load, in the two-doors case
        std::vector<float> processMs;  // how long each processReplacing call took
        std::vector<float> lateMs;     // how long after its burst's deadline each call started
        std::vector<int> parametersOff;    // per load: parameters read back on the host's thread unlike its
                                           // state's, just before the next load (after the last, at the end)
        std::string firstParameterOff;     // the name of the first such parameter
        bool realTime = false;         // the audio thread ran at a real-time priority
        std::string error;             // empty when the run took place
    };

    /** Loads the plug-in and runs the case in real time (warm-up plus one period and one pause per load). */
    RunRecord runCase (const RunSettings& settings);
}
