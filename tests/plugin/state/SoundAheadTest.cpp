// The audio thread as the one writer of the engine's values: a change marks its parameter and is routed
// before the next block, unless the engine keeps its sound for a state (from a door's first store until
// the switch, which routes every parameter changed since once the door has closed).
#include "plugin/state/SoundAhead.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace
{
    /** Each parameter's value is its index; records what is fetched ahead and what is routed, checks that
        every value is fetched ahead of the reads, and calls during (index) as each value is read, before
        it is routed. */
    struct Routing
    {
        std::vector<int> fetched, routed;
        std::function<void (int)> during;

        float read (int index)
        {
            EXPECT_NE (std::find (fetched.begin(), fetched.end(), index), fetched.end()) << index << " not fetched ahead";
            if (during)
                during (index);
            return (float) index;
        }

        void route (int index, float value)
        {
            EXPECT_EQ (value, (float) index);
            routed.push_back (index);
        }

        std::vector<int> changes (SoundAhead& ahead)
        {
            fetched.clear();
            routed.clear();
            ahead.routeChanges ([this] (int i) { fetched.push_back (i); }, [this] (int i) { return read (i); },
                                [this] (int i, float v) { route (i, v); });
            return routed;
        }

        std::vector<int> switchSound (SoundAhead& ahead)
        {
            fetched.clear();
            routed.clear();
            ahead.switchSound ([this] (int i) { fetched.push_back (i); }, [this] (int i) { return read (i); },
                               [this] (int i, float v) { route (i, v); });
            return routed;
        }
    };

    /** Marks every parameter, as creating them does. */
    void markAll (SoundAhead& ahead)
    {
        for (int i = 0; i < ParamIndex::count; ++i)
            ahead.markChanged (i);
    }

    void closeADoor (SoundAhead& ahead)
    {
        const auto door = ahead.open();
    }
}

TEST (SoundAhead, TheSoundIsKeptFromADoorsFirstStoreAndSwitchedOnceItHasClosed)
{
    SoundAhead ahead;
    Routing routing;
    EXPECT_FALSE (ahead.keepsSound());
    {
        const auto door = ahead.open();
        EXPECT_TRUE (ahead.isStoring());
        EXPECT_TRUE (ahead.keepsSound());
        EXPECT_FALSE (ahead.isAhead()) << "nothing to switch to while the door stores";
    }
    EXPECT_FALSE (ahead.isStoring());
    EXPECT_TRUE (ahead.isAhead());

    markAll (ahead);
    const auto routed = routing.switchSound (ahead);
    ASSERT_EQ ((int) routed.size(), ParamIndex::count) << "every parameter changed, once";
    for (int i = 0; i < ParamIndex::count; ++i)
        EXPECT_EQ (routed[(size_t) i], i);
    EXPECT_FALSE (ahead.keepsSound());

    // A door still storing at the switch keeps the sound; once it closes, it is switched to.
    closeADoor (ahead);
    std::optional<SoundAhead::Door> late (ahead.open());
    routing.switchSound (ahead);
    EXPECT_FALSE (ahead.isAhead());
    EXPECT_TRUE (ahead.keepsSound());
    late.reset();
    EXPECT_TRUE (ahead.isAhead());
    routing.switchSound (ahead);
    EXPECT_FALSE (ahead.keepsSound());
}

// Only the marked parameters are routed, each once, in index order; nothing while the engine keeps its
// sound, when the switch takes them all. A change made while the switch routes is routed before the next
// block, so a value read before it never stays in the engine.
TEST (SoundAhead, ChangesAreRoutedBeforeTheNextBlockUnlessTheSoundIsKept)
{
    SoundAhead ahead;
    Routing routing;
    ahead.markChanged (100);
    ahead.markChanged (5);
    ahead.markChanged (5);
    ahead.markChanged (-1);
    ahead.markChanged (ParamIndex::count);
    EXPECT_EQ (routing.changes (ahead), (std::vector<int> { 5, 100 }));
    EXPECT_TRUE (routing.changes (ahead).empty()) << "a mark is routed once";

    {
        const auto door = ahead.open();
        ahead.markChanged (7);
        EXPECT_TRUE (routing.changes (ahead).empty()) << "a door stores";
    }
    ahead.markChanged (8);
    EXPECT_TRUE (routing.changes (ahead).empty()) << "its state awaits the switch";

    routing.during = [&ahead] (int index)
    {
        if (index == 8)
            ahead.markChanged (7);
    };
    EXPECT_EQ (routing.switchSound (ahead), (std::vector<int> { 7, 8 })) << "the changes the blocks left to it";
    routing.during = {};
    EXPECT_EQ (routing.changes (ahead), (std::vector<int> { 7 })) << "a change made while the switch routes";
    EXPECT_TRUE (routing.switchSound (ahead).empty()) << "nothing changed since: the engine holds every value";
}

// A door that opens while the blocks route changes has stored its first value by the time that value is
// read: nothing from there on is routed, and the switch after its fade takes every value.
TEST (SoundAhead, ADoorOpeningWhileChangesAreRoutedStopsThemBeforeItsValues)
{
    SoundAhead ahead;
    Routing routing;
    std::optional<SoundAhead::Door> door;
    ahead.markChanged (2);
    ahead.markChanged (40);
    ahead.markChanged (90);
    routing.during = [&] (int index)
    {
        if (index == 40)
            door.emplace (ahead.open());
    };
    EXPECT_EQ (routing.changes (ahead), (std::vector<int> { 2 }));
    EXPECT_TRUE (ahead.keepsSound());
    door.reset();
    routing.during = {};
    EXPECT_EQ (routing.switchSound (ahead), (std::vector<int> { 40, 90 })) << "what was left, for the switch";
}

// The switch takes the count of states before it routes: a door that opens and closes while it routes
// (its values partly routed) is still ahead, so the blocks switch once more rather than open on a mix.
TEST (SoundAhead, ADoorThatClosesWhileTheSwitchRoutesIsStillAhead)
{
    SoundAhead ahead;
    Routing routing;
    closeADoor (ahead);
    markAll (ahead);
    routing.during = [&ahead] (int index)
    {
        if (index == 60)
            closeADoor (ahead);
    };
    routing.switchSound (ahead);
    EXPECT_TRUE (ahead.isAhead());

    std::optional<SoundAhead::Door> door;
    markAll (ahead);
    routing.during = [&] (int index)
    {
        if (index == 60)
            door.emplace (ahead.open());
    };
    routing.switchSound (ahead);
    EXPECT_FALSE (ahead.isAhead());
    EXPECT_TRUE (ahead.isStoring()) << "the blocks know the engine may hold part of a state";
}

// A door counts its state before it stops storing: a block that routes the changes marked while doors
// open and close on another thread never routes a door's value (nothing else changes here); the door's
// values are taken by the switch, which a block makes once the door has closed.
TEST (SoundAhead, ConcurrentDoorsNeverHaveTheirValuesRoutedUnfaded)
{
    SoundAhead ahead;
    std::atomic<bool> done { false };
    std::thread doors ([&]
    {
        for (int i = 0; i < 300000; ++i)
        {
            {
                const auto door = ahead.open();
                ahead.markChanged (5);
            }
            // A pause, so that the blocks have switched to the state before the next door closes.
            for (volatile int k = 0; k < 200; ++k) {}
        }
        done.store (true);
    });

    long routed = 0, switches = 0;
    const auto prefetch = [] (int) {};
    const auto read = [] (int) { return 0.0f; };
    while (! done.load())
    {
        ahead.routeChanges (prefetch, read, [&routed] (int, float) { ++routed; });
        if (ahead.isAhead() && ! ahead.isStoring())
        {
            ahead.switchSound (prefetch, read, [] (int, float) {});
            ++switches;
        }
    }
    doors.join();
    EXPECT_EQ (routed, 0) << "door values routed unfaded, over " << switches << " switches";
}
