#include "SahParams.h"

void SahParams::buildParameterIds (int unit)
{
    clearParameterIds();
    bindFloat (unitId (unit, "_sah_srcwave"), sourceWave);
    bindFloat (unitId (unit, "_sah_srcrate"), sourceRate);
    bindBool (unitId (unit, "_sah_srcsync"), sourceSync);
    bindFloat (unitId (unit, "_sah_srcph"), sourcePhase);
    bindFloat (unitId (unit, "_sah_dstrate"), destRate);
    bindBool (unitId (unit, "_sah_dstsync"), destSync);
    bindFloat (unitId (unit, "_sah_smth"), smoothing);
}
