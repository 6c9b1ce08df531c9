#include "ClickStates.h"
#include "Vst2Plugin.h"
#include "engine/delay/DelayTimeMath.h"
#include "tests/support/StateTextCases.h"
#include <cmath>

namespace qvclicks
{
    namespace
    {
        struct CaseRow { LoadCase loadCase; const char* name; int loads; };
        constexpr CaseRow caseRows[] = {
            { LoadCase::plain, "plain", 10 },
            { LoadCase::limiter, "limiter", 10 },
            { LoadCase::reprepare, "reprepare", 16 },
        };

        constexpr int mediumTimeRange = 1;

        /** The knob value that gives seconds in the medium free-time range (the mapping is logarithmic). */
        double timeKnob (double seconds)
        {
            const auto& range = DelayTimeMath::engineTimeRanges[mediumTimeRange];
            return std::log (seconds / range.minSeconds) / std::log ((double) range.maxSeconds / range.minSeconds);
        }

        /** State A (index 0) or B (1) from the plug-in's own state: both with audible echoes (feedback 0.6,
            mix 0.5) at different free delay times, so each load is a real change. */
        std::vector<unsigned char> makeState (std::string text, int index, LoadCase loadCase)
        {
            struct Value { const char* id; double value; };
            const double seconds = index == 0 ? 0.3 : 0.2;
            const bool limiter = loadCase == LoadCase::limiter && index == 1;
            const Value values[] = {
                { "delaymode", 0.0 }, { "simpl_timerng", mediumTimeRange },
                { "simpl_timel_sync", 0.0 }, { "simpl_timer_sync", 0.0 },
                { "simpl_timel", timeKnob (seconds) }, { "simpl_timer", timeKnob (seconds) },
                { "simpl_fb", 0.6 }, { "master_mix", 0.5 },
                { "master_lim", limiter ? 1.0 : 0.0 }, { "master_byp", 0.0 },
            };
            for (const auto& v : values)
                text = qvtest::withAttribute (text, v.id, std::to_string (v.value));
            return stateChunk (qvtest::withAttribute (text, "presetName", index == 0 ? "A" : "B"));
        }
    }

    const char* caseName (LoadCase c) noexcept
    {
        for (const auto& row : caseRows)
            if (row.loadCase == c)
                return row.name;
        return "?";
    }

    bool caseFromName (const std::string& name, LoadCase& c)
    {
        for (const auto& row : caseRows)
            if (name == row.name)
            {
                c = row.loadCase;
                return true;
            }
        return false;
    }

    int defaultLoadCount (LoadCase c) noexcept
    {
        for (const auto& row : caseRows)
            if (row.loadCase == c)
                return row.loads;
        return 0;
    }

    States makeStates (Vst2Plugin& plugin, const std::string& path, LoadCase loadCase)
    {
        States states;
        const auto own = stateText (plugin.getChunk());
        if (own.empty())
            return states;
        for (int index = 0; index < 2; ++index)
        {
            states.chunks[index] = makeState (own, index, loadCase);
            Vst2Plugin reference (path);
            reference.setChunk (states.chunks[index]);
            states.parameters[index] = reference.getParameters();
        }
        return states;
    }
}
