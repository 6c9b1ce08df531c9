#include "ModTestSupport.h"
#include "engine/mod/ModPhaseCore.h"

using namespace modtest;

TEST (ModSyncRate, TempoSyncTable)
{
    struct Case { float selection, bpm, hz; };
    const Case cases[] = {
        { 0.0f, 120.0f, 1.0f / 32.0f },           // "16/1": 16 whole notes of 2 s
        { 1.0f, 120.0f, 32.0f },                  // index 26 "1/64"
        { 8.0f / 27.0f, 120.0f, 0.375f },         // index 7 "2/1T"
        { 14.5f / 27.0f, 120.0f, 2.0f },          // index 14 "1/4"
        { 14.0f / 27.0f, 120.0f, 1.5f },          // truncates to 13 "1/2T"
        { 12.5f / 27.0f, 120.0f, 1.333334f },     // index 12 "1/4D": the dotted factor is 0.666667
        { 14.5f / 27.0f, 60.0f, 1.0f },
        { -0.01f, 120.0f, 1.0f / 32.0f },         // still index 0
        { -0.05f, 120.0f, 0.0f },                 // index -1
        { 1.01f, 120.0f, 0.0f },                  // index 27
    };
    for (const auto& c : cases)
        EXPECT_NEAR (QvMod2_EngineBase::syncRateToHz (c.selection, c.bpm), c.hz, c.hz * 1e-6f + 1e-9f) << c.selection;

    EXPECT_STREQ (QvMod2_EngineBase::syncRateName (0), "16/1");
    EXPECT_STREQ (QvMod2_EngineBase::syncRateName (14), "1/4");
    EXPECT_STREQ (QvMod2_EngineBase::syncRateName (26), "1/64");
}

namespace
{
    /** A core at 1000 Hz whose rate gives the phase increment inc per sample. */
    void setIncrement (ModPhaseCore& core, float inc, float startPhase)
    {
        core.prepare (spec (1000.0, 64));
        core.setRateNow (inc * 1000.0f);
        core.phase = startPhase;
    }
}

TEST (ModPhaseCore, FillsPhasesAndReportsWraps)
{
    struct Case { float start; std::array<float, 4> expected; float endPhase; bool wraps; };
    const Case cases[] = { { 0.0f, { 0.0f, 0.25f, 0.5f, 0.75f }, 0.0f, false },
                           { 0.5f, { 0.5f, 0.75f, 0.0f, 0.25f }, 0.5f, true } };
    for (const auto& c : cases)
    {
        ModPhaseCore core;
        setIncrement (core, 0.25f, c.start);
        Buffer out (2, 4);
        EXPECT_EQ (core.generate (out.block, 4), c.wraps) << c.start;
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ (out[0][i], c.expected[i]) << c.start << " " << i;
            EXPECT_FLOAT_EQ (out[1][i], c.expected[i]);   // channel 1 copies channel 0
        }
        EXPECT_FLOAT_EQ (core.phase, c.endPhase);
    }
}

TEST (ModPhaseCore, OffsetsAddToTheOutputButNotToTheRunningPhase)
{
    ModPhaseCore core;
    setIncrement (core, 0.25f, 0.0f);
    core.phaseOffset = 0.5f;
    core.stereoOffset.store (0.25f);
    Buffer out (2, 4);
    core.generate (out.block, 4);
    const float ch0[] = { 0.5f, 0.75f, 0.0f, 0.25f };
    const float ch1[] = { 0.75f, 0.0f, 0.25f, 0.5f };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ (out[0][i], ch0[i]);
        EXPECT_FLOAT_EQ (out[1][i], ch1[i]);
    }
    EXPECT_FLOAT_EQ (core.phase, 0.0f);

    // More than two channels with a stereo offset: nothing written, the phase still advances.
    ModPhaseCore wide;
    setIncrement (wide, 0.25f, 0.0f);
    wide.stereoOffset.store (0.25f);
    Buffer three (3, 2);
    three.block.fill (9.0f);
    wide.generate (three.block, 2);
    EXPECT_EQ (three[0][1], 9.0f);
    EXPECT_FLOAT_EQ (wide.phase, 0.5f);
}

TEST (ModPhaseCore, GlidingBlockLongerThanScratchRunsOnWithoutGaps)
{
    ModPhaseCore core;
    core.prepare (spec (1000.0, 16));   // scratch of 16 values
    ASSERT_EQ (core.scratch.size(), 16);
    core.setRateNow (10.0f);
    core.glideRateTo (20.0f);           // ramp of 10 steps at 1000 Hz
    ASSERT_TRUE (core.rate.isSmoothing());

    Buffer out (1, 40);
    core.generate (out.block, 40);
    // Increments follow the ramp: 0.011, 0.012 .. 0.019, then 0.02 per sample.
    for (int i = 1; i < 40; ++i)
    {
        const float expectedInc = i <= 10 ? (10.0f + 10.0f * (float) i / 10.0f) / 1000.0f : 0.02f;
        EXPECT_NEAR (out[0][i] - out[0][i - 1], expectedInc, 2e-6f) << i;
    }
    EXPECT_NEAR (core.phase, out[0][39] + 0.02f, 2e-6f);
}

TEST (ModPhaseCore, SyncSetsThePhaseFromTheHostPosition)
{
    ModPhaseCore core;
    core.prepare (spec (48000.0));
    core.samplesPerBeat = 48000.0f * 60.0f / 120.0f;
    core.setRateNow (2.0f);
    core.phase = 0.9f;
    core.syncTo (1.25);
    EXPECT_FLOAT_EQ (core.phase, 0.9f);   // sync off: unchanged
    core.sync = true;
    core.syncTo (1.25);                   // 2 Hz x 0.5 s per beat x 1.25 beats
    EXPECT_NEAR (core.phase, 0.25f, 1e-6f);
}

TEST (MacroValues, StoresByIdOnly)
{
    MacroValues m;
    m.buildParameterIds();
    EXPECT_EQ (m.getParameterIds(), juce::StringArray ({ "macro1", "macro2", "macro3", "macro4" }));
    EXPECT_TRUE (m.handleParameter ("macro3", 0.7f));
    EXPECT_FLOAT_EQ (m.values[2].load(), 0.7f);
    EXPECT_FALSE (m.handleParameter ("macro5", 0.4f));
    EXPECT_FALSE (m.handleParameter ("mod1_lfo_rate", 0.4f));
    for (size_t i : { 0u, 1u, 3u })
        EXPECT_EQ (m.values[i].load(), 0.0f);
}

TEST (QvMod2_MacroEngine, RampsEachMacroOverTenMilliseconds)
{
    MacroValues values;
    values.buildParameterIds();
    QvMod2_MacroEngine engine (&values);
    engine.prepare (spec (48000.0));
    values.handleParameter ("macro2", 0.5f);
    values.handleParameter ("macro4", -1.0f);

    // floor(48000 x 0.01) = 480 steps; a fifth channel keeps the 1.0 fill.
    Buffer out (5, 600);
    engine.renderMacro (out.block);
    for (size_t i : { 0u, 1u, 200u, 478u, 479u, 599u })
    {
        const float ramp = juce::jmin (1.0f, (float) (i + 1) / 480.0f);
        EXPECT_EQ (out[0][i], 0.0f) << i;
        EXPECT_NEAR (out[1][i], 0.5f * ramp, 1e-5f) << i;
        EXPECT_EQ (out[2][i], 0.0f) << i;
        EXPECT_NEAR (out[3][i], -ramp, 1e-5f) << i;
        EXPECT_EQ (out[4][i], 1.0f) << i;
    }

    engine.updateFromParams();   // all ramps back to 0 at once
    values.handleParameter ("macro2", 0.0f);
    values.handleParameter ("macro4", 0.0f);
    engine.renderMacro (out.block);
    EXPECT_EQ (out[1][0], 0.0f);
    EXPECT_EQ (out[3][0], 0.0f);
}

TEST (ModRamps, TenMillisecondsAreFloorOfRateTimesOneHundredth)
{
    // The rate glide of both phase cores and the macro ramps: 441, 480 and 10 steps.
    struct Case { double rate; int steps; };
    for (const auto& c : { Case { 44100.0, 441 }, Case { 48000.0, 480 }, Case { 1000.0, 10 } })
    {
        const auto stepsOf = [] (auto& ramp)
        {
            int n = 0;
            for (; ramp.isSmoothing() && n < 100000; ++n)
                ramp.getNextValue();
            return n;
        };

        ModPhaseCore core;
        core.prepare (spec (c.rate));
        core.setRateNow (1.0f);
        core.glideRateTo (2.0f);
        EXPECT_EQ (stepsOf (core.rate), c.steps) << c.rate;

        ModPhaseCoreD coreD;
        coreD.prepare (spec (c.rate));
        coreD.setRateNow (1.0);
        coreD.glideRateTo (2.0);
        EXPECT_EQ (stepsOf (coreD.rate), c.steps) << c.rate;

        MacroValues values;
        values.buildParameterIds();
        QvMod2_MacroEngine engine (&values);
        engine.prepare (spec (c.rate));
        values.handleParameter ("macro1", 1.0f);
        Buffer out (1, 1000);
        engine.renderMacro (out.block);
        EXPECT_LT (out[0][(size_t) c.steps - 2], 1.0f) << c.rate;
        EXPECT_EQ (out[0][(size_t) c.steps - 1], 1.0f) << c.rate;
    }
}

TEST (QvTessel_ModHandler, BuildsPreparesAndTimesAllTwentyEngines)
{
    UnitBlocks blocks;
    auto handler = blocks.makeHandler();
    EXPECT_EQ (handler->getTypeIds(), juce::StringArray ({ "mod_unit1_type", "mod_unit2_type", "mod_unit3_type", "mod_unit4_type" }));

    handler->prepare ({ 44100.0, 300, 2 });
    handler->setBpm (133.0f);

    for (int u = 0; u < 4; ++u)
    {
        auto& unit = handler->getUnit (u);
        EXPECT_EQ (unit.getUnitIndex(), u);
        for (int slot = 0; slot < QvTessel_ModUnitEngine::numSlots; ++slot)
        {
            auto& engine = unit.getEngine (slot);
            EXPECT_EQ (engine.getUnitIndex(), u) << u << " " << slot;
            EXPECT_EQ (engine.getSpec().sampleRate, 44100.0) << u << " " << slot;
            EXPECT_EQ (engine.getSpec().maximumBlockSize, 300u) << u << " " << slot;
            EXPECT_EQ (engine.getSpec().numChannels, slot == QvTessel_ModUnitEngine::sahSlot ? 1u : 2u);
            EXPECT_EQ (engine.getBpm(), 133.0f) << u << " " << slot;
        }
    }
    EXPECT_EQ (handler->getMacroEngine().getSpec().sampleRate, 44100.0);
    EXPECT_EQ (handler->getMacroEngine().getBpm(), 120.0f);   // the macro engine is not told the tempo

    // Each unit's engines are bound to that unit's blocks.
    EXPECT_EQ (handler->getUnit (2).getEngine (QvTessel_ModUnitEngine::lfoSlot).getParameterIds()[0], "mod3_lfo_wave");
    EXPECT_EQ (handler->getUnit (3).getEngine (QvTessel_ModUnitEngine::sahSlot).getParameterIds()[6], "mod4_sah_smth");
}

TEST (LfoShapeFactory, SharedByEveryEngineAndDeletedWithTheLast)
{
    const int before = SharedObjectHolder<LfoShapeFactory>::getUseCount();
    {
        UnitBlocks blocks;
        auto handler = blocks.makeHandler();
        EXPECT_EQ (SharedObjectHolder<LfoShapeFactory>::getUseCount(), before + 21);   // 20 unit engines and the macro engine
        auto second = blocks.makeHandler();
        EXPECT_EQ (SharedObjectHolder<LfoShapeFactory>::getUseCount(), before + 42);
    }
    EXPECT_EQ (SharedObjectHolder<LfoShapeFactory>::getUseCount(), 0);
}
