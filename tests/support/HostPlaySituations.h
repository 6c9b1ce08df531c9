#pragma once

// Where a host stands when it hands a state over, for the tests that drive a built plug-in as hosts do.
namespace qvtest
{
    enum class HostPlay { never, realTime, offline };

    struct HostSituation
    {
        const char* what;
        HostPlay play;
    };

    inline constexpr HostSituation hostSituations[] = { { "a host that never called", HostPlay::never },
                                                        { "a host playing in real time", HostPlay::realTime },
                                                        { "a host rendering offline", HostPlay::offline } };
}
