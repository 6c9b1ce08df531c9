#pragma once

#include <string>
#include <vector>

/** The cases a run measures, and the two states it loads in turn. */
namespace qvclicks
{
    class Vst2Plugin;

    enum class LoadCase
    {
        plain,       // A, B, A, ...
        limiter,     // the same, with the limiter off in A and on in B
        reprepare    // plain loads, each followed by a re-preparation d ms later (d = 0, 10, ... 150 ms)
    };

    const char* caseName (LoadCase c) noexcept;
    /** False for a name that is none of the cases. */
    bool caseFromName (const std::string& name, LoadCase& c);
    /** The case's own count of loads: 10, or 16 so each re-preparation delay occurs. */
    int defaultLoadCount (LoadCase c) noexcept;

    /** States A (index 0) and B (1) as host state blocks, and the parameters each leaves, as a host reads
        them back (effGetParameter) from an instance that had nothing but that state. */
    struct States
    {
        std::vector<unsigned char> chunks[2];
        std::vector<float> parameters[2];
    };

    /** Both states, from plugin's own; path loads the reference instances. Empty chunks when plugin's
        chunk is no host state block. */
    States makeStates (Vst2Plugin& plugin, const std::string& path, LoadCase loadCase);
}
