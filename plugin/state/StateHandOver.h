#pragma once

#include "plugin/params/ParamDefTable.h"
#include <juce_core/juce_core.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

struct StateToApply;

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
    bypass it sets ahead), and an application uncounts every door whose state it took once it has ended,
    whichever way it ends. So "a state is waiting" holds from the first thing any door shows until the last
    state handed over has been applied, however doors and applications interleave, and any thread, the
    audio thread included, reads it with one load.

    Where the output is silent for a state is the OutputSilence's. The fade-in after an application
    carries the number of states handed over before it: the blocks take it only while no state has been
    handed over since, so a state fades in by its own fade-in, after its own buffer clear, never by one
    posted before it came. */
class StateHandOver
{
public:
    /** A state on its way, with what a door decides about it. */
    struct Pending
    {
        std::unique_ptr<juce::XmlElement> element;
        StateRules rules;
        std::optional<bool> limiter;   // the limiter switch applying it gives, if it gives one
        std::shared_ptr<const StateToApply> parsed;   // what its door read of it; null for a foreign element
        bool atOnce = false;           // its door found the host not playing: applied before its next block
    };

    /** What a door's hand-over gives back: the state it replaced, not yet taken (freed by the caller
        outside any lock of its own), and the number the road gave the state handed over. */
    struct Handed
    {
        Pending replaced;
        std::uint32_t number;
    };

    /** A state's door, counted while it is open. hand() gives the state over and closes it; a door
        closed without handing anything over uncounts itself. */
    class Door
    {
    public:
        Door (Door&& other) noexcept : road (std::exchange (other.road, nullptr)) {}
        Door& operator= (Door&&) = delete;
        ~Door();

        /** Hands pending over: it replaces a state handed over earlier and not yet taken. Once per door. */
        Handed hand (Pending pending);

    private:
        friend class StateHandOver;
        explicit Door (StateHandOver& r) noexcept : road (&r) {}
        StateHandOver* road;
    };

    /** What an application takes: the latest state handed over and the doors whose states it takes.
        Those doors stop counting when it goes, once the application has ended, however it ends (an
        exception included), so no application can leave a state waiting for good. */
    class Taken
    {
    public:
        Taken (Taken&& other) noexcept;
        Taken& operator= (Taken&&) = delete;
        ~Taken();

        std::unique_ptr<juce::XmlElement> element;   // null when no state was handed over since the last take
        std::shared_ptr<const StateToApply> parsed;
        StateRules rules;
        bool atOnce = false;
        int doorCount = 0;

    private:
        friend class StateHandOver;
        Taken (StateHandOver& r, Pending& pending, int doors);
        StateHandOver* road;
    };

    /** The fade-in after the states applied so far, tagged with the number of states handed over
        before it. atFullGain: nothing was heard since the host prepared the plug-in when they were
        applied, so the output may start at full gain rather than fade in (the blocks decide: one may have
        run meanwhile). */
    struct FadeIn
    {
        std::uint32_t statesHandedBefore;
        bool atFullGain = false;
    };

    /** First thing a door does, before anything of its state shows. Any thread but the audio thread. */
    Door open() noexcept;

    /** Message thread: takes the state handed over last. Its application has ended when the result goes. */
    Taken take();

    /** Message thread, when the fade-in after an application is due: ends the road and gives the fade-in
        to post, unless a state is waiting again, whose own application ends in its own fade-in. */
    std::optional<FadeIn> finish();

    /** Message thread: posts fadeIn for the blocks, once what must come before it (the buffer clear) has
        been requested. */
    void post (FadeIn fadeIn) noexcept;

    /** Audio thread: takes the fade-in posted, when no state has been handed over since it was
        finished. */
    std::optional<FadeIn> takeFadeIn() noexcept;

    /** The number of states handed over so far (it wraps). Any thread; lock-free. */
    std::uint32_t statesHandedSoFar() const noexcept { return statesHanded.load(); }

    /** A state is on its way: from its door until its application has ended. Any thread; lock-free. */
    bool isWaiting() const noexcept { return doorsOpen.load() > 0; }

    /** A state is pending: from its door until the fade-in after it. Any thread; lock-free. */
    bool isStatePending() const noexcept { return isWaiting() || fadeInDue.load(); }

    /** The limiter switch of the state on its way, until its application has ended. Any thread but
        the audio thread. */
    std::optional<bool> limiterAhead() const;

    /** The state handed over last and not yet taken was handed over while the host was not playing.
        Any thread but the audio thread. */
    bool appliesAtOnce() const;

    /** Message thread, as an application at the door begins (the host not playing): a block that begins
        from now on, after the door of the states handed over so far, runs during their application. */
    void markAppliedAtOnce() noexcept { appliedAtOnce.store (statesHanded.load() | atOnceFlag); }

    /** Message thread: the states marked are not applied at the door after all. */
    void clearAppliedAtOnce() noexcept { appliedAtOnce.store (0); }

    /** The given number of states handed over was applied at the door. Any thread; lock-free. */
    bool wasAppliedAtOnce (std::uint32_t states) const noexcept { return appliedAtOnce.load() == (states | atOnceFlag); }

private:
    /** The application of a take that took doorCount doors has ended. */
    void applied (int doorCount);

    static constexpr std::uint64_t noFadeIn = ~std::uint64_t (0);   // never a posted fade-in
    static constexpr std::uint64_t atOnceFlag = std::uint64_t (1) << 32;
    static constexpr std::uint64_t fullGainFlag = std::uint64_t (1) << 33;

    std::atomic<int> doorsOpen { 0 };
    std::atomic<std::uint32_t> statesHanded { 0 };         // written under lock; wraps
    std::atomic<std::uint64_t> fadeInPost { noFadeIn };   // the fade-in posted: its number, and fullGainFlag
    std::atomic<std::uint64_t> appliedAtOnce { 0 };       // the number of states applied at the door, and atOnceFlag
    std::atomic<bool> fadeInDue { false };   // a state has been handed over and the fade-in after it has not come
    mutable juce::SpinLock lock;   // never held by the audio thread
    Pending pending;               // under lock; its limiter stays until that state has been applied
    int doorsHanded = 0;           // under lock: doors whose state the next take takes
};
