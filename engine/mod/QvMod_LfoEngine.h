#pragma once

#include "QvMod2_EngineBase.h"
#include "ModPhaseCore.h"
#include "LfoJitterUnit.h"
#include "SlewSmoother.h"
#include "LfoParams.h"

/** The LFO of a modulation unit: one of eight tabulated shapes of a free or tempo-synchronised phase,
    then invert, square, saturate, jitter, smoothing, width around 0.5, offset and a 0..1 clip. */
class QvMod_LfoEngine : public QvMod2_EngineBase
{
public:
    static constexpr int numWaves = 8;
    /** The factory shape behind each wave. */
    static constexpr int waveShapeTypes[numWaves] = { 0, 2, 6, 7, 12, 15, 19, 20 };

    QvMod_LfoEngine (LfoParams* params, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& s) override;
    void reset() override;
    void updateFromParams() override;
    void parameterChanged (const juce::String& id, float value) override;
    void syncPhase (float ppqPosition) override;
    void setBpm (float newBpm) override;
    void renderBlock (Block& out, Block& in1, Block& in2, float ppqPosition, bool isPlaying,
                      int triggerOffset, bool holdStep, int numSamples) override;

    /** The rate the phase runs at for the block's current settings: 0.01..20 Hz free, or the
        tempo-sync step x 1.0001. */
    float computeRateHz() const noexcept;

    const ModPhaseCore& getCore() const noexcept { return core; }

private:
    void refreshRate() noexcept;
    void setPhaseOffset (float value) noexcept;

    std::array<ShapeTable, numWaves> tables;
    ModPhaseCore core;
    juce::HeapBlock<char> phaseStorage, jitterStorage;
    Block phaseBlock, jitterBuffer;
    LfoJitterUnit jitter;
    SlewSmoother smoother;
    LfoParams* params;
};
