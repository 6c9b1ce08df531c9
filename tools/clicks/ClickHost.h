#pragma once

#include "ClickRun.h"
#include <atomic>
#include <chrono>
#include <thread>

/** The host's side of a run: the thread that loads the states, reads the parameters back, and with the
    editor open idles it (it is then the plug-in's message thread), and the clock it shares with the
    audio thread. */
namespace qvclicks
{
    class Vst2Plugin;
    using Clock = std::chrono::steady_clock;

    Clock::duration after (double seconds);
    double secondsSince (Clock::time_point origin);

    /** Polls ready() every 20 us until it holds or timeoutSeconds have passed; whether it held. For threads
        that hand over to each other between two calls, where a sleep of a scheduler's tick would be late. */
    template <typename Ready>
    bool pollUntil (Ready ready, double timeoutSeconds)
    {
        const auto due = Clock::now() + after (timeoutSeconds);
        while (! ready())
        {
            if (Clock::now() >= due)
                return false;
            std::this_thread::sleep_for (std::chrono::microseconds (20));
        }
        return true;
    }

    /** What the audio thread and the host's threads share while a run plays. */
    struct RunClock
    {
        Clock::time_point origin;
        std::atomic<int> loadsCalled { 0 };       // publishes RunRecord::loads[k].calledAt
        std::atomic<int> loadsReturned { 0 };     // publishes the host's returned[k]
        std::atomic<int> gaps { 0 };              // gaps the audio thread has left for a load: after the first
                                                  // burst after a pause, or after a re-preparation
        std::atomic<double> gapAt { 0.0 };        // the sample where the last of them lies
        std::atomic<bool> played { false };       // the audio thread has made its last call

        void openGap (int count, double at);
    };

    /** Where load k falls due in the sample stream, pauses left out. */
    double nominalLoad (const RunSettings& settings, int k);

    /** The host's thread: loads A, B, A, ... one per period after the warm-up, or in the audio thread's gap
        for it (right after the first burst after each pause, or right after a re-preparation, the audio
        thread waiting for the call), noting where each call fell in the sample stream (never before the
        samples already played) and when it returned (seconds since the origin, into returned); busy after
        each load for its time; checks the parameters before each next load and at the end, once the audio
        has played. With the editor open, idles it at its cadence whenever it is not busy. */
    void hostThread (Vst2Plugin& plugin, const RunSettings& settings, const States& states, RunClock& clock,
                     RunRecord& record, std::vector<double>& returned);
}
