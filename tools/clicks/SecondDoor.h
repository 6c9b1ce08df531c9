#pragma once

#include "ClickHost.h"
#include "Vst2Plugin.h"
#include <thread>
#include <vector>

/** The two-doors case's second door: after each load, a host thread of its own hands state C over while
    the first door's state fades out. It stores during one call of the audio thread's: the first that starts
    at or after the pair's offset past the first door's return, or the call that holds the end of the fade
    (30 ms from the first call after that return) if that comes first, so it is heard during the fade and
    most often where the fade reaches silence. It is let in once the call before has returned, calls
    shortly before its call falls due (reading the state takes about a millisecond before the first value
    is stored), and is held open during its call: the first value it stores tells the host
    (audioMasterAutomate, on its thread), which answers once the audio thread has made that call, as a host
    busy in that callback would. */
namespace qvclicks
{
    class SecondDoor : private AutomationListener
    {
    public:
        /** started: when each call began (the audio thread's); returned: when each first door returned (the
            host's thread's, published by RunClock::loadsReturned). */
        SecondDoor (Vst2Plugin& plugin, const RunSettings& settings, const States& states, RunClock& clock,
                    RunRecord& record, const std::vector<double>& started, const std::vector<double>& returned);
        /** Joins the thread. The plug-in may tell of a change until it is closed: the door outlives it. */
        ~SecondDoor() override;

        /** Starts the door's thread. */
        void start();
        /** Waits for the door's thread to end; it does once the audio has played. */
        void join();

        /** Audio thread, before call b: once a pair's first door has returned, picks the call its second
            door stores during; at that call, waits for it to store (up to a bound). */
        void beforeCall (size_t b);
        /** Audio thread, after call b: lets the door go on, or lets it in for the next call. */
        void afterCall (size_t b);

    private:
        void run();
        void automated() override;
        void pick (size_t b);
        void letDoorIn();

        Vst2Plugin& plugin;
        const RunSettings& settings;
        const States& states;
        RunClock& clock;
        RunRecord& record;
        const std::vector<double>& started;
        const std::vector<double>& returned;
        std::thread thread;

        // Between the audio thread and the door's thread, counted in pairs.
        std::atomic<int> letIn { 0 };      // doors the audio thread has let in
        std::atomic<double> callAt { 0.0 };    // when the last of them calls, in seconds since the origin
        std::atomic<int> storing { 0 };    // doors that have stored a first value
        std::atomic<int> heard { 0 };      // doors whose call has been made while they stored
        std::atomic<int> doorsReturned { 0 };

        // The audio thread's own.
        int pair = 0;                      // the pair it waits for
        long target = -1;                  // the call that pair's door stores during; -1: not picked yet

        // The door's thread's own.
        int doorPair = 0;
        bool told = false;                 // the door has stored a first value in this call
        Clock::time_point calledAt;
    };
}
