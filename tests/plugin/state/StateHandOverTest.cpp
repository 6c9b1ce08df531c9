// A state's rest on its way to the message thread: the newest handed over is applied, and a state counts
// as waiting until the application that took it has ended, however it ends.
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
