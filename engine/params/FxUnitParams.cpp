#include "FxUnitParams.h"

static juce::String unitPrefix (int unit) { return "fx_unit" + juce::String (unit + 1); }

void FxUnitParams::buildParameterIds (int unit)
{
    clearParameterIds();
    const auto p = unitPrefix (unit);
    for (int k = 0; k < 4; ++k) bindFloat (p + "_knob" + juce::String (k + 1), knobs[(size_t) k]);
    for (int k = 0; k < 4; ++k) bindBool (p + "_button" + juce::String (k + 1), buttons[(size_t) k]);
    bindFloat (p + "_slider", slider);
    bindInt (p + "_onoff", onOff);
    bindInt (p + "_fxtype", fxType);

    for (auto& k : knobs) k.store (0.0f);
    for (auto& b : buttons) b.store (false);
}

FxUnitModParams::FxUnitModParams()
{
    for (size_t k = 0; k < targets.size(); ++k)
        targets[k].id = "fx_unit?_knob" + juce::String ((int) k + 1);
}

void FxUnitModParams::buildParameterIds (int unit)
{
    clearParameterIds();
    for (size_t k = 0; k < targets.size(); ++k)
        targets[k].id = unitPrefix (unit) + "_knob" + juce::String ((int) k + 1);

    for (auto& t : targets) { bindModDepth (t, 0); bindModDepth (t, 1); }
    for (auto& t : targets) { bindModSource (t, 0); bindModSource (t, 1); }

    for (auto& t : targets)
        t.clear();
}
