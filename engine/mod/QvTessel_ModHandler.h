#pragma once

#include "../core/QvProcBase.h"
#include "QvTessel_ModUnitEngine.h"
#include "QvMod2_MacroEngine.h"
#include "ModUnitTypeSlots.h"

/** Owns the four modulation units and the macro engine; prepared and kept in tempo by the main engine.
    process and reset are empty: no modulation signal is rendered in this edition. */
class QvTessel_ModHandler : public QvProcBase
{
public:
    static constexpr int numUnits = 4;

    QvTessel_ModHandler (LfoParams* lfo[4], EnvParams* env[4], StepLfoParams* step[4], PteParams* pte[4],
                         SahParams* sah[4], MacroValues* macros, ModUnitTypeSlots* types);

    /** Allocates: prepares every unit (its engines in slot order), then the macro engine. */
    void prepare (const juce::dsp::ProcessSpec& s) override;

    /** Audio thread: hands the tempo to every engine of every unit; the macro engine needs none. */
    void setBpm (float bpm);

    float getBpm() const noexcept { return bpm; }
    QvTessel_ModUnitEngine& getUnit (int unit) noexcept { return *units[unit]; }
    QvMod2_MacroEngine& getMacroEngine() noexcept { return macroEngine; }
    const juce::StringArray& getTypeIds() const noexcept { return typeIds; }

private:
    juce::OwnedArray<QvTessel_ModUnitEngine> units;
    QvMod2_MacroEngine macroEngine;
    juce::StringArray typeIds;
    ModUnitTypeSlots* typeSlots;
    float bpm = 120.0f;
};
