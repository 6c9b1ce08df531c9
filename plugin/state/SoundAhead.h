#pragma once

#include "plugin/params/ParamDefTable.h"
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

/** Whether the engine sounds the parameters as they are, or states have come in since the audio thread
    last switched its sound to them.

    A state's door is open while it stores the state's values: meanwhile the parameter listener leaves the
    engine alone. As it closes, it counts its state: the blocks fade the output out, and where it is silent
    the audio thread switches the engine to the parameters as they are then. Until that switch the
    listener still leaves the engine alone, so the engine keeps the sound it had from the door on. Every
    change is also marked by its parameter's index, so a change that the switch read too early is taken
    again by it.

    Every member is lock-free and allocates nothing: the audio thread calls those it needs. */
class SoundAhead
{
public:
    /** Open while a state's values are stored; counts the state as it closes. */
    class Door
    {
    public:
        Door (Door&& other) noexcept : ahead (std::exchange (other.ahead, nullptr)) {}
        Door& operator= (Door&&) = delete;
        ~Door();

    private:
        friend class SoundAhead;
        explicit Door (SoundAhead& a) noexcept : ahead (&a) {}
        SoundAhead* ahead;
    };

    /** Any thread but the audio thread, before a state's first store. */
    Door open() noexcept;

    /** A door is storing a state's values. Any thread. */
    bool isStoring() const noexcept { return doorsStoring.load() > 0; }

    /** States have been stored since the last switch: the blocks fade out and switch. Any thread. */
    bool isAhead() const noexcept { return statesStored.load() != switchedTo.load(); }

    /** The engine keeps the sound it had: a door stores, or a state stored awaits the switch. Any thread. */
    bool keepsSound() const noexcept { return isStoring() || isAhead(); }

    /** The parameter listener, on the thread that changed the parameter, before it passes the change on. */
    void markChanged (int index) noexcept;

    /** Audio thread, while the output is silent (or nothing has been heard since the preparation): takes
        every state stored so far and passes each parameter index to route, then each one changed
        meanwhile again. route reads the parameter's value itself. */
    template <typename Route>
    void switchSound (Route&& route) noexcept
    {
        // The listener passes changes on itself once nothing keeps the sound; its marks since then are
        // routed again here, so a value read before a change can never stay in the engine after it.
        switchedTo.store (statesStored.load());
        takeMarks();
        for (int index = 0; index < ParamIndex::count; ++index)
            route (index);

        const auto marks = takeMarks();
        for (int index = 0; index < ParamIndex::count; ++index)
            if ((marks[(size_t) (index / 64)] >> (index % 64)) & 1u)
                route (index);
    }

private:
    using Marks = std::array<std::uint64_t, (ParamIndex::count + 63) / 64>;
    Marks takeMarks() noexcept;

    std::atomic<int> doorsStoring { 0 };
    std::atomic<std::uint32_t> statesStored { 0 };   // counted as doors close; wraps
    std::atomic<std::uint32_t> switchedTo { 0 };     // written by the audio thread only
    std::array<std::atomic<std::uint64_t>, std::tuple_size_v<Marks>> changed {};
};
