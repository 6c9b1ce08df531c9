#include "QvTessel_ModHandler.h"

QvTessel_ModHandler::QvTessel_ModHandler (LfoParams* lfo[4], EnvParams* env[4], StepLfoParams* step[4], PteParams* pte[4],
                                          SahParams* sah[4], MacroValues* macros, ModUnitTypeSlots* types)
    : macroEngine (macros), typeSlots (types)
{
    for (int u = 0; u < numUnits; ++u)
        units.add (new QvTessel_ModUnitEngine (u, lfo[u], env[u], step[u], pte[u], sah[u]));

    for (int n = 1; n <= numUnits; ++n)
        typeIds.add ("mod_unit" + juce::String (n) + "_type");
}

void QvTessel_ModHandler::prepare (const juce::dsp::ProcessSpec& s)
{
    QvProcBase::prepare (s);
    for (auto* unit : units)
        unit->prepare (s);
    macroEngine.prepare (s);
}

void QvTessel_ModHandler::setBpm (float newBpm)
{
    bpm = newBpm;
    for (auto* unit : units)
        unit->setBpm (newBpm);
}
