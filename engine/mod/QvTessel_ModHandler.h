#pragma once

#include "../core/QvProcBase.h"
#include "LfoParams.h"
#include "EnvParams.h"
#include "StepLfoParams.h"
#include "PteParams.h"
#include "SahParams.h"
#include "MacroValues.h"
#include "ModUnitTypeSlots.h"

/** Owns the four modulation units and the macro engine; prepared and kept in tempo by the main engine. */
class QvTessel_ModHandler : public QvProcBase
{
public:
    QvTessel_ModHandler (LfoParams* lfo[4], EnvParams* env[4], StepLfoParams* step[4], PteParams* pte[4],
                         SahParams* sah[4], MacroValues* macros, ModUnitTypeSlots* types);

    void prepare (const juce::dsp::ProcessSpec& s) override;
    void setBpm (float bpm);

    float getBpm() const noexcept { return bpm; }

private:
    ModUnitTypeSlots* typeSlots;
    MacroValues* macroValues;
    juce::StringArray typeIds;
    float bpm = 120.0f;
};
