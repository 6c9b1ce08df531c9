#include "QvTessel_ModHandler.h"

QvTessel_ModHandler::QvTessel_ModHandler (LfoParams*[4], EnvParams*[4], StepLfoParams*[4], PteParams*[4],
                                          SahParams*[4], MacroValues* macros, ModUnitTypeSlots* types)
    : typeSlots (types), macroValues (macros)
{
    for (int n = 1; n <= 4; ++n)
        typeIds.add ("mod_unit" + juce::String (n) + "_type");
}

void QvTessel_ModHandler::prepare (const juce::dsp::ProcessSpec& s)
{
    QvProcBase::prepare (s);
}

void QvTessel_ModHandler::setBpm (float newBpm)
{
    bpm = newBpm;
}
