#include "WaveShaperParams.h"

WaveShaperParams::WaveShaperParams()
{
    curveMod.id = "ws_curv";
    inputMod.id = "ws_in";
    mixMod.id = "ws_mix";
    outputMod.id = "ws_out";
}

void WaveShaperParams::buildParameterIds()
{
    clearParameterIds();
    bindBool ("ws_onoff", on);
    bindFloat (inputMod.id, input);
    bindFloat (mixMod.id, mix);
    bindFloat (outputMod.id, output);
    bindFloat (curveMod.id, curve);
    bindInt ("ws_mode", mode);
    for (auto* target : { &curveMod, &inputMod, &mixMod, &outputMod })
        bindModSlots (*target);

    curveDisplay = 1.0f;
}

bool WaveShaperParams::offerShape (const juce::Array<float>& points)
{
    if (shapeChanged.load (std::memory_order_acquire) || tableBusy.load (std::memory_order_acquire))
        return false;

    shapePoints = points;
    shapeChanged.store (true, std::memory_order_release);
    return true;
}

void WaveShaperParams::publishCurveDisplay()
{
    curveDisplay = effectiveCurve.load();
}
