#pragma once

#include "QvMod2_EngineBase.h"
#include "ModPhaseCore.h"
#include "PteParams.h"

/** The multi-point table modulator of a modulation unit: a free or tempo-synchronised phase reads the
    unit's table of 1024 values with linear interpolation. */
class QvMod_PteEngine : public QvMod2_EngineBase
{
public:
    static constexpr int reportInterval = 1000;

    QvMod_PteEngine (PteParams* params, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& s) override;
    void updateFromParams() override;
    void parameterChanged (const juce::String&, float) override {}
    void syncPhase (float ppqPosition) override;
    void setBpm (float newBpm) override;
    void renderBlock (Block& out, Block& in1, Block& in2, float ppqPosition, bool isPlaying,
                      int triggerOffset, bool holdStep, int numSamples) override;

    /** The rate for the engine's copies of the settings: 0.01..10 Hz free; synced, step k of 0..26
        selects the tempo-sync step 26 - k. */
    float computeRateHz() const noexcept;

    const ModPhaseCore& getCore() const noexcept { return core; }
    /** The table the engine reads: 1024 values and a wrap-around copy of the first. */
    const juce::Array<float>& getWorkingTable() const noexcept { return working; }

private:
    void setRate() noexcept;

    ModPhaseCore core;
    float freeRate = 0.5f, syncRateNorm = 0.5f;
    juce::Array<float> working;
    float scale = 1023.0f;
    PteParams::Table staging {};
    juce::HeapBlock<char> phaseStorage;
    Block phaseBlock;
    PteParams* params;
    int countdown = 0;
};
