#include "EnvParams.h"

void EnvParams::buildParameterIds (int unit)
{
    clearParameterIds();
    bindFloat (unitId (unit, "_env_hp"), highPass);
    bindFloat (unitId (unit, "_env_lp"), lowPass);
    bindFloat (unitId (unit, "_env_atk"), attack);
    bindFloat (unitId (unit, "_env_rel"), release);
    bindFloat (unitId (unit, "_env_gain"), gain);
    bindFloat (unitId (unit, "_env_smth"), smoothing);
    bindFloat (unitId (unit, "_env_amp"), amount);
    bindFloat (unitId (unit, "_env_delay"), delay);
    bindBool (unitId (unit, "_env_inv"), invert);
    bindBool (unitId (unit, "_env_sc"), sideChain);
}
