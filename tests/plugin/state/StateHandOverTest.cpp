// The road of a state from its doors to its application and fade-in. Doors and applications run on
// different threads and take their steps in any order; whatever the order, a state counts as waiting from
// the first thing its door does until it has been applied, however its application ends, and as pending
// until the fade-in after it; an application takes the latest state handed over; the limiter switch a
// state gives is known until it has been applied; and a block takes a fade-in only when no state has
// been handed over since it was posted.
#include "plugin/state/StateHandOver.h"
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <stdexcept>

namespace
{
    std::unique_ptr<juce::XmlElement> stateOfDoor (char door)
    {
        return std::make_unique<juce::XmlElement> (juce::String::charToString ((juce::juce_wchar) door));
    }

    std::string tagOf (const StateHandOver::Taken& taken)
    {
        return taken.element == nullptr ? std::string() : taken.element->getTagName().toStdString();
    }

    /** Runs a script of steps, each checked against what it expects. A step is an action, then '/',
        then whether a state is waiting after it ('W' or '_'), whether one is pending ('P' or '_') and
        the limiter switch ahead ('1', '0' or '-' for none). Actions: "oA" opens door A, "hA" hands A's
        state over (door A gives the limiter on, B off, C gives none), "xA" closes door A without
        handing anything over, "t1:A" takes and expects A's state and one door ("t0:" expects none),
        "a" ends the application of what was taken last, "!1:A" takes A's state and one door, whose
        application ends by an exception, "f+" comes to the fade-in, expects one and posts it ("f-"
        expects none), "b+" is a block that expects to take a fade-in ("b-" one that expects none). */
    void run (const std::string& script)
    {
        StateHandOver road;
        std::map<char, std::optional<StateHandOver::Door>> doors;
        std::optional<StateHandOver::Taken> taken;

        const auto expectTake = [] (const StateHandOver::Taken& t, const std::string& action)
        {
            EXPECT_EQ (t.doorCount, action[1] - '0');
            EXPECT_EQ (tagOf (t), action.substr (3));
        };

        std::istringstream steps (script);
        for (std::string step; steps >> step;)
        {
            SCOPED_TRACE (step);
            const auto slash = step.find ('/');
            ASSERT_EQ (step.size(), slash + 4);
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
                    doors[door]->hand ({ stateOfDoor (door), {}, limiter });
                    doors[door].reset();
                    break;
                }
                case 't':
                    taken.reset();
                    taken.emplace (road.take());
                    expectTake (*taken, action);
                    break;
                case 'a': taken.reset(); break;
                case '!':
                    try
                    {
                        const auto failing = road.take();
                        expectTake (failing, action);
                        throw std::runtime_error ("the state could not be applied");
                    }
                    catch (const std::runtime_error&) {}
                    break;
                case 'f':
                {
                    const auto fadeIn = road.finish();
                    EXPECT_EQ (fadeIn.has_value(), action[1] == '+');
                    if (fadeIn.has_value())
                        road.post (*fadeIn);
                    break;
                }
                case 'b': EXPECT_EQ (road.takeFadeIn().has_value(), action[1] == '+'); break;
                default: FAIL() << "no such action";
            }

            EXPECT_EQ (road.isWaiting(), step[slash + 1] == 'W');
            EXPECT_EQ (road.isStatePending(), step[slash + 2] == 'P');
            const char limiter = step[slash + 3];
            EXPECT_EQ (road.limiterAhead(), limiter == '-' ? std::nullopt : std::optional<bool> (limiter == '1'));
        }
    }
}

TEST (StateHandOver, AStateWaitsFromItsDoorUntilItHasBeenApplied)
{
    const struct { const char* what; const char* script; } cases[] = {
        { "one state", "oA/WP- hA/WP1 t1:A/WP1 a/_P- f+/__- b+/__- b-/__-" },
        { "a later door hands over first, and its state is applied before the earlier door hands",
          "oA/WP- oB/WP- hB/WP0 t1:B/WP0 a/WP- hA/WP1 t1:A/WP1 a/_P- f+/__-" },
        { "a door hands over while a state is being applied",
          "oA/WP- hA/WP1 t1:A/WP1 oB/WP1 hB/WP0 a/WP0 f-/WP0 t1:B/WP0 a/_P- f+/__-" },
        { "two states handed over before one application, which takes the later",
          "oA/WP- hA/WP1 oB/WP1 hB/WP0 t2:B/WP0 a/_P- f+/__-" },
        { "a door opens after an application, before the fade-in",
          "oA/WP- hA/WP1 t1:A/WP1 a/_P- oC/WP- f-/WP- hC/WP- t1:C/WP- a/_P- f+/__-" },
        { "a door closed without handing anything over", "oA/WP- xA/__- t0:/__-" },
        { "an application with nothing new", "oA/WP- hA/WP1 t1:A/WP1 a/_P- t0:/_P- a/_P- f+/__-" },
        { "each take takes its own doors: a door opened after two whole applications waits",
          "oA/WP- hA/WP1 t1:A/WP1 a/_P- f+/__- b+/__- oB/WP- hB/WP0 t1:B/WP0 a/_P- f+/__- b+/__- "
          "oC/WP- hC/WP- t1:C/WP- a/_P- f+/__-" },
        { "an application that ends by an exception still ends its doors' wait",
          "oA/WP- hA/WP1 !1:A/_P- f+/__- b+/__- oB/WP- hB/WP0 oC/WP0 hC/WP- !2:C/_P- f+/__-" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        run (c.script);
    }
}

// A fade-in that no block has taken yet belongs to the states applied before it: a state handed over
// after it fades in by its own fade-in, never by the earlier one, however long the blocks pause.
TEST (StateHandOver, AFadeInIsTakenOnlyBeforeALaterStateIsHandedOver)
{
    const struct { const char* what; const char* script; } cases[] = {
        { "a later state applied before any block: the earlier fade-in is void",
          "oA/WP- hA/WP1 t1:A/WP1 a/_P- f+/__- oB/WP- hB/WP0 t1:B/WP0 a/_P- b-/_P- f+/__- b+/__-" },
        { "a later door opened before any block: no block takes the earlier fade-in while it waits, nor after",
          "oA/WP- hA/WP1 t1:A/WP1 a/_P- f+/__- oB/WP- hB/WP0 b-/WP0 t1:B/WP0 a/_P- b-/_P-" },
        { "a door that hands nothing over leaves the fade-in to the blocks",
          "oA/WP- hA/WP1 t1:A/WP1 a/_P- f+/__- oB/WP- xB/__- b+/__-" },
        { "the fade-in taken before the later door", "oA/WP- hA/WP1 t1:A/WP1 a/_P- f+/__- b+/__- oB/WP- hB/WP0 b-/WP0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        run (c.script);
    }
}
