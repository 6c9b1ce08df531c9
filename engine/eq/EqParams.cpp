#include "EqParams.h"

EqParams::EqParams()
{
    const char* ids[numTargets] = { "eq_low_gain", "eq_mid_gain", "eq_high_gain", "eq_low_freq", "eq_mid_freq", "eq_high_freq" };
    for (int t = 0; t < numTargets; ++t)
        targets[(size_t) t].id = ids[t];
}

void EqParams::buildParameterIds()
{
    clearParameterIds();
    bindFloat ("eq_onoff", onValue);

    const std::pair<Target, std::atomic<float>*> values[] = {
        { tLowFreq, &lowFreq }, { tLowGain, &lowGain }, { tMidFreq, &midFreq },
        { tMidGain, &midGain }, { tHighFreq, &highFreq }, { tHighGain, &highGain }
    };
    for (const auto& [target, field] : values)
        bindFloat (targets[(size_t) target].id, *field);

    for (auto& target : targets)
    {
        bindModSlots (target);
        target.clear();
    }
}
