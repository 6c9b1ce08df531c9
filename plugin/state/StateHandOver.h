#pragma once

#include "plugin/params/ParamDefTable.h"
#include <juce_core/juce_core.h>
#include <atomic>
#include <cstdint>
#include <memory>

struct StateToApply;

/** How a state is applied, decided at the door it comes in by: whether the host-restore window was open
    (the state's options are taken and every value) and whether the master lock keeps the master
    section's values. */
struct StateRules
{
    bool hostRestore = false, keepMaster = false;
    bool keeps (int index) const noexcept { return keepMaster && index >= ParamIndex::duckerFirst; }
};

/** The part of a state that is not sound, from its door (any thread but the audio thread) to the message
    thread that applies it: the editor's tree, the preset name, the undo step, the shape and the tables.
    Of several handed over before the message thread comes, the newest is applied.

    It counts the states handed over and those whose application has ended, so "a state is waiting" holds
    from a hand-over until the application that took it has ended, however it ends. */
class StateHandOver
{
public:
    /** A state's part for the message thread. */
    struct Pending
    {
        std::unique_ptr<juce::XmlElement> element;   // kept by the processor once applied
        std::shared_ptr<const StateToApply> parsed;   // what its door read of it; null for a foreign element
        StateRules rules;
    };

    /** What an application takes: the newest state handed over. Its application has ended when this goes. */
    class Taken
    {
    public:
        Taken (Taken&& other) noexcept;
        Taken& operator= (Taken&&) = delete;
        ~Taken();

        Pending pending;   // its element is null when nothing was handed over since the last take

    private:
        friend class StateHandOver;
        Taken (StateHandOver& r, Pending p, std::uint32_t handedBefore) noexcept;
        StateHandOver* road;
        std::uint32_t handed;
    };

    /** Hands pending over, replacing a state handed over earlier and not yet taken, which is returned to
        be freed outside any lock of the caller's. Any thread but the audio thread. */
    Pending hand (Pending pending);

    /** Message thread: takes the state handed over last. */
    Taken take();

    /** A state has been handed over whose application has not ended. Any thread; lock-free. */
    bool isWaiting() const noexcept { return handedCount.load() != appliedCount.load(); }

private:
    mutable juce::SpinLock lock;   // never held by the audio thread
    Pending pending;               // under lock
    std::atomic<std::uint32_t> handedCount { 0 };    // written under lock; wraps
    std::atomic<std::uint32_t> appliedCount { 0 };   // the hand-overs whose application has ended
};
