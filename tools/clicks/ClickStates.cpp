#include "ClickStates.h"
#include "Vst2Plugin.h"
#include "engine/delay/DelayTimeMath.h"
#include "tests/support/StateTextCases.h"
#include <cmath>

namespace qvclicks
{
    namespace
    {
        constexpr CaseTraits cases[] = {
            { LoadCase::plain, "plain", 10, false, Reprepare::never, false },
            { LoadCase::limiter, "limiter", 10, true, Reprepare::never, false },
            { LoadCase::reprepare, "reprepare", 16, false, Reprepare::afterLoad, false },
            { LoadCase::resumeThenLoad, "resume-then-load", 10, false, Reprepare::beforeLoad, false },
            { LoadCase::twoDoors, "two-doors", 11, false, Reprepare::never, true },
        };

        /** A, B and C: echoes at different free delay times; C's mix drier, its dry sound half as loud
            again as theirs (a dry gain of 1 - mix). */
        struct StateRow { const char* name; double seconds, mix; };
        constexpr StateRow stateRows[States::count] = { { "A", 0.3, 0.5 }, { "B", 0.2, 0.5 }, { "C", 0.25, 0.25 } };

        constexpr int mediumTimeRange = 1;

        /** The knob value that gives seconds in the medium free-time range (the mapping is logarithmic). */
        double timeKnob (double seconds)
        {
            const auto& range = DelayTimeMath::engineTimeRanges[mediumTimeRange];
            return std::log (seconds / range.minSeconds) / std::log ((double) range.maxSeconds / range.minSeconds);
        }

        /** State index from the plug-in's own state: audible echoes (feedback 0.6) at its delay time and mix,
            so each load is a real change. */
        std::vector<unsigned char> makeState (std::string text, int index, LoadCase loadCase)
        {
            struct Value { const char* id; double value; };
            const auto& row = stateRows[index];
            const bool limiter = traitsOf (loadCase).limiterInB && index == 1;
            const Value values[] = {
                { "delaymode", 0.0 }, { "simpl_timerng", mediumTimeRange },
                { "simpl_timel_sync", 0.0 }, { "simpl_timer_sync", 0.0 },
                { "simpl_timel", timeKnob (row.seconds) }, { "simpl_timer", timeKnob (row.seconds) },
                { "simpl_fb", 0.6 }, { "master_mix", row.mix },
                { "master_lim", limiter ? 1.0 : 0.0 }, { "master_byp", 0.0 },
            };
            for (const auto& v : values)
                text = qvtest::withAttribute (text, v.id, std::to_string (v.value));
            return stateChunk (qvtest::withAttribute (text, "presetName", row.name));
        }
    }

    const CaseTraits& traitsOf (LoadCase c) noexcept
    {
        for (const auto& traits : cases)
            if (traits.loadCase == c)
                return traits;
        return cases[0];
    }

    const char* caseName (LoadCase c) noexcept
    {
        return traitsOf (c).name;
    }

    bool caseFromName (const std::string& name, LoadCase& c)
    {
        for (const auto& traits : cases)
            if (name == traits.name)
            {
                c = traits.loadCase;
                return true;
            }
        return false;
    }

    int defaultLoadCount (LoadCase c) noexcept
    {
        return traitsOf (c).loads;
    }

    int stateHandedOver (int load) noexcept
    {
        return load % 2;
    }

    int stateAfterLoad (LoadCase c, int load) noexcept
    {
        return traitsOf (c).secondDoor ? 2 : stateHandedOver (load);
    }

    States makeStates (Vst2Plugin& plugin, const std::string& path, LoadCase loadCase)
    {
        States states;
        const auto own = stateText (plugin.getChunk());
        if (own.empty())
            return states;
        for (int index = 0; index < States::count; ++index)
        {
            states.chunks[index] = makeState (own, index, loadCase);
            Vst2Plugin reference (path);
            reference.setChunk (states.chunks[index]);
            states.parameters[index] = reference.getParameters();
        }
        return states;
    }
}
