// The road of a state from its doors to its application and fade-in. Doors and applications run on
// different threads and take their steps in any order; whatever the order, a state counts as waiting from
// the first thing its door does until it has been applied, an application takes the latest state handed
// over, and the limiter switch a state gives is known until it has been applied.
#include "plugin/state/StateHandOver.h"
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace
{
    /** Runs a script of steps, each checked against what it expects. A step is an action, then '/',
        then whether a state is waiting after it ('W' or '_') and the limiter switch ahead ('1', '0' or
        '-' for none). Actions: "oA" opens door A, "hA" hands A's state over (door A gives the limiter
        on, B off, C gives none), "xA" closes door A without handing anything over, "t:A" takes and
        expects A's state ("t:" expects none), "a" ends the application of what was taken last, "f+"
        and "f-" come to the fade-in and expect it to end the road or not. */
    void run (const std::string& script)
    {
        StateHandOver road;
        std::map<char, std::optional<StateHandOver::Door>> doors;
        StateHandOver::Taken taken;

        std::istringstream steps (script);
        for (std::string step; steps >> step;)
        {
            SCOPED_TRACE (step);
            const auto slash = step.find ('/');
            ASSERT_NE (slash, std::string::npos);
            const auto action = step.substr (0, slash);
            const char door = action.size() > 1 ? action[1] : 0;

            switch (action[0])
            {
                case 'o': doors[door].emplace (road.open()); break;
                case 'x': doors[door].reset(); break;
                case 'h':
                {
                    const std::optional<bool> limiter = door == 'A' ? std::optional<bool> (true)
                                                      : door == 'B' ? std::optional<bool> (false)
                                                                    : std::nullopt;
                    doors[door]->hand ({ std::make_unique<juce::XmlElement> (juce::String::charToString ((juce::juce_wchar) door)), {}, limiter });
                    doors[door].reset();
                    break;
                }
                case 't':
                {
                    taken = road.take();
                    const auto expected = action.substr (2);
                    EXPECT_EQ (taken.element == nullptr ? std::string() : taken.element->getTagName().toStdString(), expected);
                    break;
                }
                case 'a': road.applied (taken); break;
                case 'f':
                    EXPECT_EQ (road.finish(), action[1] == '+');
                    EXPECT_EQ (road.isOnTheRoad(), action[1] == '-');
                    break;
                default: FAIL() << "no such action";
            }

            const bool waiting = step[slash + 1] == 'W';
            EXPECT_EQ (road.isWaiting(), waiting);
            if (waiting)
                EXPECT_TRUE (road.isOnTheRoad());
            const char limiter = step[slash + 2];
            EXPECT_EQ (road.limiterAhead(), limiter == '-' ? std::nullopt : std::optional<bool> (limiter == '1'));
        }
    }
}

TEST (StateHandOver, AStateWaitsFromItsDoorUntilItHasBeenApplied)
{
    const struct { const char* what; const char* script; } cases[] = {
        { "one state", "oA/W- hA/W1 t:A/W1 a/_- f+/_-" },
        { "a later door hands over first, and its state is applied before the earlier door hands",
          "oA/W- oB/W- hB/W0 t:B/W0 a/W- hA/W1 t:A/W1 a/_- f+/_-" },
        { "a door hands over while a state is being applied",
          "oA/W- hA/W1 t:A/W1 oB/W1 hB/W0 a/W0 f-/W0 t:B/W0 a/_- f+/_-" },
        { "two states handed over before one application, which takes the later",
          "oA/W- hA/W1 oB/W1 hB/W0 t:B/W0 a/_- f+/_-" },
        { "a door opens after an application, before the fade-in", "oA/W- hA/W1 t:A/W1 a/_- oC/W- f-/W- hC/W- t:C/W- a/_- f+/_-" },
        { "a door closed without handing anything over", "oA/W- xA/_- t:/_- f+/_-" },
        { "an application with nothing new", "oA/W- hA/W1 t:A/W1 a/_- t:/_- a/_- f+/_-" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        run (c.script);
    }
}
