#pragma once

#include "QvMod2_EngineBase.h"
#include "ModPhaseCore.h"
#include "SlewSmoother.h"
#include "SahParams.h"

/** The sample-and-hold source of a modulation unit: a source clock runs one of four shapes (or random
    values), a destination clock samples them and holds the value until its next tick. */
class QvMod_SahEngine : public QvMod2_EngineBase
{
public:
    static constexpr int numShapes = 4, randomWave = 4, displayStep = 256;
    /** The factory shape behind each source wave below randomWave. */
    static constexpr int sourceShapeTypes[numShapes] = { 0, 2, 6, 9 };

    QvMod_SahEngine (SahParams* params, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& s) override;
    void reset() override;
    void updateFromParams() override;
    void parameterChanged (const juce::String& id, float value) override;
    void syncPhase (float ppqPosition) override;
    void setBpm (float newBpm) override;
    void renderBlock (Block& out, Block& in1, Block& in2, float ppqPosition, bool isPlaying,
                      int triggerOffset, bool holdStep, int numSamples) override;

    /** Source clock: 0.01..20 Hz free or the tempo-sync step; glides to it. */
    void refreshSourceRate() noexcept;
    /** Both clocks at once, synced rates x 1.0001; destination 0.01..300 Hz free. */
    void refreshClocks() noexcept;

    const ModPhaseCore& getSourceClock() const noexcept { return sourceClock; }
    const ModPhaseCore& getDestClock() const noexcept { return destClock; }
    float getHeld() const noexcept { return held; }
    const Block& getSourceValues() const noexcept { return sourceValues; }
    const SlewSmoother& getSmoother() const noexcept { return smoother; }

private:
    float sourceHz (bool synced) const noexcept;

    std::array<ShapeTable, numShapes> tables;
    float lastSourcePhase = 1.0f, held = 0.0f, lastDestPhase = 1.0f;
    ModPhaseCore sourceClock, destClock;
    juce::HeapBlock<char> sourcePhaseStorage, sourceValueStorage, destPhaseStorage;
    Block sourcePhases, sourceValues, destPhases;
    SlewSmoother smoother;
    int displayPosition = 0;
    SahParams* params;
};
