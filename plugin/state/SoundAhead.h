#pragma once

#include "plugin/params/ParamDefTable.h"
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

/** Whether the engine sounds the parameters as they are, or states have come in since the audio thread
    last switched its sound to them; and which parameters changed since the audio thread last routed them.

    A parameter change from any thread only marks its parameter's index: the audio thread alone writes the
    engine's values, routing the marked parameters before each block. A state's door is open while it
    stores the state's values; as it closes, it counts its state. From the door on, the engine keeps the
    sound it had: the blocks route nothing until they have faded the output out, and where it is silent
    the audio thread switches the engine to the parameters as they are then, routing every one changed
    since: every change marks, so the engine holds every unmarked parameter's value already.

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

    /** The engine keeps the sound it had: a door stores, or a state stored awaits the switch. Once true, it
        stays true until the audio thread's next switch. Any thread. */
    bool keepsSound() const noexcept { return isStoring() || isAhead(); }

    /** The parameter listener, on the thread that changed the parameter, after the value is stored. */
    void markChanged (int index) noexcept;

    /** A parameter has changed since the audio thread last routed the changes. Any thread. */
    bool hasChanges() const noexcept
    {
        std::uint64_t any = 0;
        for (const auto& word : changed)
            any |= word.load (std::memory_order_relaxed);
        return any != 0;
    }

    /** Calls visit with the index of each parameter changed since the changes were last routed, taking
        nothing. Any thread. */
    template <typename Visit>
    void forEachChange (Visit&& visit) const noexcept
    {
        Marks marks {};
        for (size_t word = 0; word < marks.size(); ++word)
            marks[word] = changed[word].load (std::memory_order_relaxed);
        forEachMarked (marks, visit);
    }

    /** The audio thread before a block, or the host's thread in the preparation (between blocks): passes
        each parameter marked since the last call to route, with the value read gives, unless the engine
        keeps its sound (the switch routes them then). A door that opens meanwhile stops it before a value
        it may have stored is routed; what is left is marked again for the switch. prefetch is told every
        index first, so that the values are fetched together. */
    template <typename Prefetch, typename Read, typename Route>
    void routeChanges (Prefetch&& prefetch, Read&& read, Route&& route) noexcept
    {
        if (! hasChanges() || keepsSound())
            return;

        const auto marks = takeMarks();
        forEachMarked (marks, prefetch);
        bool stopped = false;
        forEachMarked (marks, [&] (int index)
        {
            if (! stopped)
            {
                const float value = read (index);
                // Looked at after the value: a door that stored it has opened by then, or counted its state.
                stopped = keepsSound();
                if (! stopped)
                {
                    route (index, value);
                    return;
                }
            }
            markChanged (index);
        });
    }

    /** The audio thread where the output is silent (or nothing has been heard since the stream began), or
        the host's thread in the preparation and the processor's construction (between blocks): takes
        every state stored so far and passes every parameter changed since the changes were last routed to
        route, with the value read gives (the engine holds every other one's value already). A door that
        opened or closed meanwhile may have part of its state routed: keepsSound() tells so after. */
    template <typename Prefetch, typename Read, typename Route>
    void switchSound (Prefetch&& prefetch, Read&& read, Route&& route) noexcept
    {
        // Counted before anything is routed, so a door that closes meanwhile is still ahead. A value
        // changed after it is read is marked again, for the next block.
        switchedTo.store (statesStored.load());
        const auto marks = takeMarks();
        forEachMarked (marks, prefetch);
        forEachMarked (marks, [&] (int index) { route (index, read (index)); });
    }

private:
    using Marks = std::array<std::uint64_t, (ParamIndex::count + 63) / 64>;
    Marks takeMarks() noexcept;

    /** Calls visit with each marked index, in order. */
    template <typename Visit>
    static void forEachMarked (const Marks& marks, Visit&& visit)
    {
        for (size_t word = 0; word < marks.size(); ++word)
            for (auto bits = marks[word]; bits != 0; bits &= bits - 1)
                visit ((int) (word * 64) + __builtin_ctzll (bits));
    }

    std::atomic<int> doorsStoring { 0 };
    std::atomic<std::uint32_t> statesStored { 0 };   // counted as doors close; wraps
    std::atomic<std::uint32_t> switchedTo { 0 };     // written by the switch only
    std::array<std::atomic<std::uint64_t>, std::tuple_size_v<Marks>> changed {};
};
