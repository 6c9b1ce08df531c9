#pragma once

#include "ClickRun.h"
#include <atomic>
#include <chrono>

/** The host's side of a run: the thread that loads the states, reads the parameters back, and with the
    editor open idles it (it is then the plug-in's message thread), and the clock it shares with the
    audio thread. */
namespace qvclicks
{
    class Vst2Plugin;
    using Clock = std::chrono::steady_clock;

    Clock::duration after (double seconds);
    double secondsSince (Clock::time_point origin);

    /** What the audio thread and the host's thread share while a run plays. */
    struct RunClock
    {
        Clock::time_point origin;
        std::atomic<int> loadsCalled { 0 };       // publishes RunRecord::loads[k].calledAt
        std::atomic<int> resumed { 0 };           // pauses whose first burst has been played
        std::atomic<double> resumedEnd { 0.0 };   // the sample after that burst
        std::atomic<bool> played { false };       // the audio thread has made its last call

        void resume (int pauses, double end);
    };

    /** Where load k falls due in the sample stream, pauses left out. */
    double nominalLoad (const RunSettings& settings, int k);

    /** The host's thread: loads A, B, A, ... one per period after the warm-up, or right after the first
        burst after each pause, noting where each call fell in the sample stream (never before the samples
        already played) and when it returned (seconds since the origin, into returned); busy after each load
        for its time; checks the parameters before each next load and at the end, once the audio has played.
        With the editor open, idles it at its cadence whenever it is not busy. */
    void hostThread (Vst2Plugin& plugin, const RunSettings& settings, const States& states, RunClock& clock,
                     RunRecord& record, std::vector<double>& returned);
}
