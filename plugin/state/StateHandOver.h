#pragma once

#include "plugin/params/ParamDefTable.h"
#include <juce_core/juce_core.h>
#include <atomic>
#include <optional>

/** How a state is applied, decided at the door it comes in by: whether the host-restore window was open
    (the state's options are taken and every value) and whether the master lock keeps the master
    section's values. */
struct StateRules
{
    bool hostRestore = false, keepMaster = false;
    bool keeps (int index) const noexcept { return keepMaster && index >= ParamIndex::duckerFirst; }
};

/** The road of a checked state element from its door (any thread but the audio thread) to the message
    thread that applies it, and on to the fade-in after it.

    It counts the states on their way: a door counts its state before it shows anything of it (the host's
    bypass it sets ahead), and an application uncounts every door whose state it took once it has ended.
    So "a state is waiting" holds from the first thing any door shows until the last state handed over has
    been applied, however doors and applications interleave, and any thread, the audio thread included,
    reads it with one load. */
class StateHandOver
{
public:
    /** A state on its way, with what a door decides about it. */
    struct Pending
    {
        std::unique_ptr<juce::XmlElement> element;
        StateRules rules;
        std::optional<bool> limiter;   // the limiter switch applying it gives, if it gives one
    };

    /** A state's door, counted while it is open. hand() gives the state over and closes it; a door
        closed without handing anything over uncounts itself. */
    class Door
    {
    public:
        Door (Door&& other) noexcept : road (std::exchange (other.road, nullptr)) {}
        Door& operator= (Door&&) = delete;
        ~Door();

        /** Hands pending over: it replaces a state handed over earlier and not yet taken, which is freed
            outside the lock. Once per door. */
        void hand (Pending pending);

    private:
        friend class StateHandOver;
        explicit Door (StateHandOver& r) noexcept : road (&r) {}
        StateHandOver* road;
    };

    /** What an application takes: the latest state handed over and the doors it closes when applied. */
    struct Taken
    {
        std::unique_ptr<juce::XmlElement> element;   // null when no state was handed over since the last take
        StateRules rules;
        int doors = 0;
    };

    /** First thing a door does, before anything of its state shows. Any thread but the audio thread. */
    Door open() noexcept;

    /** Message thread: takes the state handed over last. */
    Taken take();

    /** Message thread: the application of taken has ended; its doors stop counting. */
    void applied (const Taken& taken);

    /** Message thread, at the fade-in after an application: ends the road unless a state is waiting
        again, in which case its own application ends in its own fade-in. Returns whether it ended. */
    bool finish();

    /** A state is on its way: from its door until its application has ended. Any thread; lock-free. */
    bool isWaiting() const noexcept { return doorsOpen.load() > 0; }

    /** A state is on the road: from its door until the fade-in after it. Any thread; lock-free. */
    bool isOnTheRoad() const noexcept { return isWaiting() || fadeInDue.load(); }

    /** The limiter switch of the state on its way, until its application has ended. Any thread but
        the audio thread. */
    std::optional<bool> limiterAhead() const;

private:
    std::atomic<int> doorsOpen { 0 };
    std::atomic<bool> fadeInDue { false };   // a state has been handed over and the fade-in after it has not come
    mutable juce::SpinLock lock;   // never held by the audio thread
    Pending pending;               // under lock; its limiter stays until that state has been applied
    int doorsHanded = 0;           // under lock: doors whose state the next take takes
};
