#include "DuckerParams.h"

DuckerParams::DuckerParams()
{
    const char* ids[numTargets] = { "ducker_sens", "ducker_atk", "ducker_rel" };
    for (int t = 0; t < numTargets; ++t)
        targets[(size_t) t].id = ids[t];
}

void DuckerParams::buildParameterIds()
{
    clearParameterIds();
    bindBool ("ducker_onoff", on);
    bindBool ("ducker_sc", sideChain);

    std::atomic<float>* values[numTargets] = { &sensitivity, &attack, &release };
    for (int t = 0; t < numTargets; ++t)
        bindFloat (targets[(size_t) t].id, *values[t]);

    for (auto& target : targets)
    {
        bindModSlots (target);
        target.clear();
    }
}
