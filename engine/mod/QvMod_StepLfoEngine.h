#pragma once

#include "QvMod2_EngineBase.h"
#include "ModPhaseCore.h"
#include "SwingCurve.h"
#include "StepLfoParams.h"

/** The 16-step LFO of a modulation unit. A clock locked to the host position runs once per 16 steps,
    is warped by the swing curve and cut into steps that start and size map to the current step; a step
    phase restarts at every step change, runs at the step's rate and drives the step's shape. Renders
    only while the host plays. */
class QvMod_StepLfoEngine : public QvMod2_EngineBase
{
public:
    static constexpr int numShapes = 13;
    /** The factory shape behind each step shape. */
    static constexpr int stepShapeTypes[numShapes] = { 0, 1, 2, 3, 6, 9, 7, 10, 12, 13, 15, 14, 17 };

    /** {notes per whole note, factor}: rate = notes x bpm / 240 x factor (1.5 triplet, 0.67 dotted). */
    struct NoteRate { double notes, factor; };
    static constexpr int numSpeeds = 25, numRateChoices = 25;
    static const NoteRate speedTable[numSpeeds];
    static const NoteRate rateChoiceTable[numRateChoices];

    QvMod_StepLfoEngine (StepLfoParams* params, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& s) override;
    void reset() override;
    void updateFromParams() override;
    void parameterChanged (const juce::String&, float) override {}
    void syncPhase (float ppqPosition) override;
    void setBpm (float newBpm) override;
    void renderBlock (Block& out, Block& in1, Block& in2, float ppqPosition, bool isPlaying,
                      int triggerOffset, bool holdStep, int numSamples) override;

    int getCurrentStep() const noexcept { return currentStep; }
    double getBaseRate() const noexcept { return baseRate; }
    const ModPhaseCoreD& getClockCore() const noexcept { return clockCore; }
    const ModPhaseCoreD& getStepCore() const noexcept { return stepCore; }

private:
    using BlockD = juce::dsp::AudioBlock<double>;

    void updateSpeed() noexcept;
    void updateRateChoices() noexcept;
    void setStepRate (int step) noexcept;
    int stepOfSequence (int start, int position, int sizeSteps) const noexcept;

    std::array<ShapeTable, numShapes> tables;
    bool resync = true;
    int cycleCounter = 0;
    ModPhaseCoreD clockCore;
    juce::HeapBlock<char> clockStorage, stepStorage;
    BlockD clockBlock, stepBlock;
    int lastRawStep = -1, currentStep = 0;
    float lastClockPhase = -1.0f;
    ModPhaseCoreD stepCore;
    double baseRate = 0.1;
    SwingCurve swing;
    StepLfoParams* params;
};
