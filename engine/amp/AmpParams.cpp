#include "AmpParams.h"

AmpParams::AmpParams()
{
    targets[tVolume].id = "amp_vol";
    targets[tPan].id = "amp_pan";
}

void AmpParams::buildParameterIds()
{
    clearParameterIds();
    bindFloat (targets[tVolume].id, volume);
    bindFloat (targets[tPan].id, pan);

    for (auto& target : targets)
    {
        bindModSlots (target);
        target.clear();
    }
}
