#pragma once

#include <juce_dsp/juce_dsp.h>
#include "../core/SharedObjectHolder.h"
#include "LfoShapeFactory.h"

/** The base of every modulation engine. Holds the spec, the tempo, the unit index, a random source and a
    reference on the shared shape factory; defines the tempo-sync rate table that all engines share. */
class QvMod2_EngineBase : public juce::dsp::ProcessorBase
{
public:
    using Block = juce::dsp::AudioBlock<float>;
    using ShapeTable = juce::dsp::LookupTableTransform<float>;

    static constexpr int numSyncRates = 27;
    static constexpr int shapeTablePoints = 128;

    QvMod2_EngineBase();
    ~QvMod2_EngineBase() override = default;

    void prepare (const juce::dsp::ProcessSpec& s) override { spec = s; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    /** Re-reads the engine's settings; may allocate (shape tables). */
    virtual void updateFromParams() {}
    virtual void parameterChanged (const juce::String& id, float value) { juce::ignoreUnused (id, value); }
    virtual void syncPhase (float ppqPosition) { juce::ignoreUnused (ppqPosition); }
    /** Audio thread. Overrides call this first. */
    virtual void setBpm (float newBpm) { bpm = newBpm; }

    /** Audio thread: writes numSamples values into channel 0 of out from its start. in1 and in2 are read
        by the envelope follower only; triggerOffset (-1 none) and holdStep by the step LFO only. */
    virtual void renderBlock (Block& out, Block& in1, Block& in2, float ppqPosition, bool isPlaying,
                              int triggerOffset, bool holdStep, int numSamples)
    {
        juce::ignoreUnused (out, in1, in2, ppqPosition, isPlaying, triggerOffset, holdStep, numSamples);
    }

    virtual void renderMacro (Block& out) { juce::ignoreUnused (out); }

    /** Hz of tempo-sync selection 0..1 (27 steps "16/1" .. "1/64") at bpm; 0 outside the table. */
    static float syncRateToHz (float selection, float bpm) noexcept;
    static const char* syncRateName (int index) noexcept;

    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }
    float getBpm() const noexcept { return bpm; }
    int getUnitIndex() const noexcept { return unitIndex; }
    void setUnitIndex (int index) noexcept { unitIndex = index; }
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }

protected:
    /** Message thread: tabulates shape type over 0..1 with 128 points. */
    void buildShapeTable (ShapeTable& table, int type) const;

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    float bpm = 120.0f;
    int unitIndex = 0;
    juce::Random random { 1 };
    juce::StringArray parameterIds;
    SharedRef<LfoShapeFactory> shapes;
};
