// A state's two roads: its rest to the message thread (the newest handed over is applied, and a state
// counts as waiting until the application that took it has ended, however it ends), and its sound to the
// audio thread (kept from a door's first store, switched to once the door has closed, with every change
// made meanwhile taken by the switch).
#include "plugin/state/SoundAhead.h"
#include "plugin/state/StateHandOver.h"
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace
{
    StateHandOver::Pending stateNamed (const char* tag)
    {
        return { std::make_unique<juce::XmlElement> (tag), nullptr, {} };
    }

    juce::String tagOf (const StateHandOver::Taken& taken)
    {
        return taken.pending.element == nullptr ? juce::String() : taken.pending.element->getTagName();
    }
}

TEST (StateHandOver, TheNewestRestIsAppliedAndWaitsUntilItsApplicationEnds)
{
    StateHandOver road;
    EXPECT_FALSE (road.isWaiting());
    EXPECT_EQ (tagOf (road.take()), "") << "nothing handed over";
    EXPECT_FALSE (road.isWaiting()) << "an empty take ends nobody's application";

    EXPECT_EQ (road.hand (stateNamed ("A")).element, nullptr);
    const auto replaced = road.hand (stateNamed ("B"));
    ASSERT_NE (replaced.element, nullptr);
    EXPECT_EQ (replaced.element->getTagName(), "A") << "returned to be freed by the door";
    EXPECT_TRUE (road.isWaiting());
    {
        const auto taken = road.take();
        EXPECT_EQ (tagOf (taken), "B");
        EXPECT_TRUE (road.isWaiting()) << "during its application";
        EXPECT_EQ (tagOf (road.take()), "") << "taken once";
        EXPECT_TRUE (road.isWaiting());
    }
    EXPECT_FALSE (road.isWaiting());

    // A state handed over during an application waits until its own application has ended, also when
    // the earlier one ends after it.
    road.hand (stateNamed ("C"));
    std::optional<StateHandOver::Taken> first (road.take());
    road.hand (stateNamed ("D"));
    first.reset();
    EXPECT_TRUE (road.isWaiting());
    road.take();
    EXPECT_FALSE (road.isWaiting());

    road.hand (stateNamed ("E"));
    std::optional<StateHandOver::Taken> outer (road.take());
    road.hand (stateNamed ("F"));
    {
        const auto inner = road.take();
        EXPECT_EQ (tagOf (inner), "F");
    }
    EXPECT_FALSE (road.isWaiting());
    outer.reset();
    EXPECT_FALSE (road.isWaiting()) << "an application that ends late takes nothing back";

    // An application that ends by an exception ends all the same.
    road.hand (stateNamed ("G"));
    try
    {
        const auto failing = road.take();
        throw std::runtime_error ("the state could not be applied");
    }
    catch (const std::runtime_error&) {}
    EXPECT_FALSE (road.isWaiting());
}

namespace
{
    /** Switches the sound, recording the parameter indexes routed; during routes, calls during (index). */
    std::vector<int> switchRouting (SoundAhead& ahead, const std::function<void (int)>& during = {})
    {
        std::vector<int> routed;
        ahead.switchSound ([&] (int index)
        {
            routed.push_back (index);
            if (during)
                during (index);
        });
        return routed;
    }
}

TEST (SoundAhead, TheSoundIsKeptFromADoorsFirstStoreAndSwitchedOnceItHasClosed)
{
    SoundAhead ahead;
    EXPECT_FALSE (ahead.keepsSound());
    {
        const auto door = ahead.open();
        EXPECT_TRUE (ahead.isStoring());
        EXPECT_TRUE (ahead.keepsSound());
        EXPECT_FALSE (ahead.isAhead()) << "nothing to switch to while the door stores";
    }
    EXPECT_FALSE (ahead.isStoring());
    EXPECT_TRUE (ahead.isAhead());
    EXPECT_TRUE (ahead.keepsSound());

    // The switch routes every parameter once, then the ones changed during it again.
    const auto routed = switchRouting (ahead, [&ahead] (int index)
    {
        if (index == 3)
        {
            ahead.markChanged (100);
            ahead.markChanged (2);
        }
    });
    ASSERT_EQ ((int) routed.size(), ParamIndex::count + 2);
    for (int i = 0; i < ParamIndex::count; ++i)
        EXPECT_EQ (routed[(size_t) i], i);
    EXPECT_EQ (routed[ParamIndex::count], 2);
    EXPECT_EQ (routed[ParamIndex::count + 1], 100);
    EXPECT_FALSE (ahead.keepsSound());

    // Marks made before the switch began are not routed twice; out-of-range indexes are ignored.
    ahead.markChanged (7);
    ahead.markChanged (-1);
    ahead.markChanged (ParamIndex::count);
    {
        const auto door = ahead.open();
    }
    EXPECT_EQ ((int) switchRouting (ahead).size(), ParamIndex::count);

    // A door still storing when the blocks switch keeps the sound; once it closes, it is switched to.
    std::optional<SoundAhead::Door> late;
    {
        const auto door = ahead.open();
    }
    late.emplace (ahead.open());
    switchRouting (ahead);
    EXPECT_FALSE (ahead.isAhead());
    EXPECT_TRUE (ahead.keepsSound());
    late.reset();
    EXPECT_TRUE (ahead.isAhead());
    switchRouting (ahead);
    EXPECT_FALSE (ahead.keepsSound());
}
