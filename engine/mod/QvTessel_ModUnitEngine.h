#pragma once

#include "../core/QvProcBase.h"
#include "QvMod_LfoEngine.h"
#include "QvMod2_EnvEngine.h"
#include "QvMod_StepLfoEngine.h"
#include "QvMod_PteEngine.h"
#include "QvMod_SahEngine.h"

/** One modulation unit: its five engines in slot order (LFO, envelope follower, step LFO, multi-point
    table, sample-and-hold). process and reset are empty: nothing renders a unit in this edition. */
class QvTessel_ModUnitEngine : public QvProcBase
{
public:
    enum Slot { lfoSlot, envSlot, stepLfoSlot, pteSlot, sahSlot, numSlots };

    QvTessel_ModUnitEngine (int unitIndex, LfoParams*, EnvParams*, StepLfoParams*, PteParams*, SahParams*);

    /** Allocates: prepares the five engines in slot order. */
    void prepare (const juce::dsp::ProcessSpec& s) override;
    void setBpm (float bpm);

    int getUnitIndex() const noexcept { return unitIndex; }
    QvMod2_EngineBase& getEngine (int slot) noexcept { return *engines[slot]; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }

private:
    int unitIndex;
    juce::OwnedArray<QvMod2_EngineBase> engines;
};
