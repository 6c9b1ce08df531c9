#include "MasterOutParams.h"

MasterOutParams::MasterOutParams()
{
    const char* ids[numTargets] { "master_in", "master_mix", "master_out" };
    for (int t = 0; t < numTargets; ++t)
        targets[(size_t) t].id = ids[t];
}

void MasterOutParams::buildParameterIds()
{
    clearParameterIds();

    std::atomic<float>* values[numTargets] { &inputGain, &mix, &outputGain };
    for (int t = 0; t < numTargets; ++t)
        bindFloat (targets[(size_t) t].id, *values[t]);

    for (auto& target : targets)
        bindModSlots (target);

    for (auto& target : targets)
        target.clear();
}
