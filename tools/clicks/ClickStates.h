#pragma once

#include <string>
#include <vector>

/** The cases a run measures, and the states it loads. */
namespace qvclicks
{
    class Vst2Plugin;

    enum class LoadCase
    {
        plain,           // A, B, A, ...
        limiter,         // the same, with the limiter off in A and on in B
        reprepare,       // plain loads, each followed by a re-preparation d ms later (d = 0, 10, ... 150 ms)
        resumeThenLoad,  // plain loads, each handed over right after a re-preparation, before the next block
        twoDoors         // A or B, and C from a second host thread while the first one's fade runs
    };

    /** When the host re-prepares the plug-in (effMainsChanged 0 then 1) around each load. */
    enum class Reprepare
    {
        never,
        afterLoad,   // from the audio thread, d ms after the load's call
        beforeLoad   // from the audio thread, which then waits for the load's call before its next block
    };

    /** What a case does, from the table of cases. */
    struct CaseTraits
    {
        LoadCase loadCase;
        const char* name;
        int loads;                 // the case's own count of loads
        bool limiterInB;           // B switches the limiter on
        Reprepare reprepare;
        bool secondDoor;           // C follows each load from a second host thread
    };

    const CaseTraits& traitsOf (LoadCase c) noexcept;
    const char* caseName (LoadCase c) noexcept;
    /** False for a name that is none of the cases. */
    bool caseFromName (const std::string& name, LoadCase& c);
    /** The case's own count of loads: 10, or 16 so each re-preparation delay occurs, or 11 so each of the
        second door's offsets does. */
    int defaultLoadCount (LoadCase c) noexcept;

    /** The state the first (or only) door of load k hands over: A (0), B (1), A, ... */
    int stateHandedOver (int load) noexcept;
    /** The state load k leaves: the first door's, or C (2) where a second door follows it. */
    int stateAfterLoad (LoadCase c, int load) noexcept;

    /** States A (index 0), B (1) and C (2) as host state blocks, and the parameters each leaves, as a host
        reads them back (effGetParameter) from an instance that had nothing but that state. A and B have
        echoes at different delay times; C has echoes at a third delay time and a drier mix, so its dry
        sound is louder than theirs and a mix of its values with another state's is heard as a wrong level. */
    struct States
    {
        static constexpr int count = 3;
        std::vector<unsigned char> chunks[count];
        std::vector<float> parameters[count];
    };

    /** The states, from plugin's own; path loads the reference instances. Empty chunks when plugin's
        chunk is no host state block. */
    States makeStates (Vst2Plugin& plugin, const std::string& path, LoadCase loadCase);
}
