#include "QvTessel_ModUnitEngine.h"

QvTessel_ModUnitEngine::QvTessel_ModUnitEngine (int unit, LfoParams* lfo, EnvParams* env, StepLfoParams* step,
                                                PteParams* pte, SahParams* sah)
    : unitIndex (unit)
{
    engines.add (new QvMod_LfoEngine (lfo, unit));
    engines.add (new QvMod2_EnvEngine (env, unit));
    engines.add (new QvMod_StepLfoEngine (step, unit));
    engines.add (new QvMod_PteEngine (pte, unit));
    engines.add (new QvMod_SahEngine (sah, unit));
}

void QvTessel_ModUnitEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    QvProcBase::prepare (s);
    for (auto* e : engines)
        e->prepare (s);
}

void QvTessel_ModUnitEngine::setBpm (float bpm)
{
    for (auto* e : engines)
        e->setBpm (bpm);
}
