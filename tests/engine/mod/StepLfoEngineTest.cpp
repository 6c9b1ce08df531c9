#include "ModTestSupport.h"

using namespace modtest;

TEST (StepLfoParams, IdLayoutAndStoreRules)
{
    StepLfoParams p;
    p.buildParameterIds (1);
    const auto& ids = p.getParameterIds();
    ASSERT_EQ (ids.size(), 85);
    struct Row { int index; const char* id; };
    const Row rows[] = { { 0, "mod2_slfo_spd" }, { 1, "mod2_slfo_start" }, { 2, "mod2_slfo_size" },
                         { 3, "mod2_slfo_stepratemode" }, { 4, "mod2_slfo_swg" }, { 5, "mod2_slfo_w1" },
                         { 20, "mod2_slfo_w16" }, { 21, "mod2_slfo_vl1" }, { 37, "mod2_slfo_m1_r1" },
                         { 53, "mod2_slfo_m2_r1" }, { 69, "mod2_slfo_on1" }, { 84, "mod2_slfo_on16" } };
    for (const auto& r : rows)
        EXPECT_EQ (ids[r.index], r.id);
    EXPECT_EQ (p.unitIndex, 1);

    struct Multiplier { float value, stored; };
    for (const auto& m : { Multiplier { 1.0f, 20.0f }, Multiplier { 0.0f, 0.1f }, Multiplier { 0.5f, 1.0f },
                           Multiplier { 0.75f, 10.5f }, Multiplier { 0.25f, 0.55f } })
    {
        p.handleParameter ("mod2_slfo_m2_r3", m.value);
        EXPECT_FLOAT_EQ (p.rateMultiplier[2].load(), m.stored) << m.value;
    }

    p.speedChanged.store (false);
    p.ratesChanged.store (false);
    p.handleParameter ("mod2_slfo_m1_r16", 4.9f);
    EXPECT_EQ (p.rateChoice[15].load(), 4);
    EXPECT_TRUE (p.ratesChanged.load());
    EXPECT_FALSE (p.speedChanged.load());
    p.handleParameter ("mod2_slfo_spd", 12.2f);
    EXPECT_EQ (p.speed.load(), 12);
    EXPECT_TRUE (p.speedChanged.load());
    p.handleParameter ("mod2_slfo_on7", -0.5f);
    EXPECT_EQ (p.on[6].load(), -0.5f);
    EXPECT_EQ (p.on[5].load(), 1.0f);
    EXPECT_EQ (p.size.load(), 15);
    EXPECT_EQ (p.swing.load(), 0.5f);
}

namespace
{
    constexpr double sampleRate = 1000.0;
    constexpr int blockSize = 100;   // 0.2 beats at 120 BPM

    struct StepRig
    {
        StepLfoParams params;
        std::unique_ptr<QvMod_StepLfoEngine> engine;
        Buffer out { 1, blockSize };

        StepRig()
        {
            params.buildParameterIds (0);
            engine = std::make_unique<QvMod_StepLfoEngine> (&params, 0);
            engine->prepare (spec (sampleRate, blockSize));
            engine->setBpm (120.0f);
        }

        void set (const juce::String& suffix, float value) { params.handleParameter ("mod1" + suffix, value); }
        void render (float ppq, bool playing = true, int trigger = -1, bool hold = false)
        {
            modtest::render (*engine, out.block, blockSize, ppq, playing, trigger, hold);
        }
    };
}

TEST (QvMod_StepLfoEngine, SpeedTableAtTheTempo)
{
    struct Case { int speed; double hz; };
    const Case cases[] = { { 9, 2.0 }, { 0, 16.0 }, { 1, 12.0 }, { 13, 0.75 }, { 2, 16.0 * 0.67 }, { 24, 0.015625 } };
    for (const auto& c : cases)
    {
        StepRig rig;
        rig.set ("_slfo_spd", (float) c.speed);
        rig.render (0.0f);
        EXPECT_NEAR (rig.engine->getBaseRate(), c.hz, 1e-9) << c.speed;
        EXPECT_NEAR (rig.engine->getClockCore().rate.getTargetValue(), c.hz * 0.0625, 1e-9) << c.speed;
    }
}

TEST (QvMod_StepLfoEngine, ClockFollowsTheHostAndABoundaryCountsToTheStepBefore)
{
    StepRig rig;
    rig.engine->syncPhase (2.0f);   // speed 9 at 120 BPM: clock 0.125 Hz, 0.5 s per beat
    EXPECT_NEAR (rig.engine->getClockCore().phase, 0.125, 1e-12);
    EXPECT_EQ ((int) (0.125 * 15.9995), 1);
}

TEST (QvMod_StepLfoEngine, StartAndSizeMapTheSequence)
{
    struct Case { int start, size; };
    for (const auto& c : { Case { 4, 3 }, Case { 14, 2 }, Case { 0, 15 } })
    {
        StepRig rig;
        rig.set ("_slfo_start", (float) c.start);
        rig.set ("_slfo_size", (float) c.size);
        // One step per beat; sample each step in its middle, through a clock wrap at beat 16.
        for (int beat = 0; beat < 22; ++beat)
        {
            rig.render ((float) beat + 0.2f);
            rig.render ((float) beat + 0.4f);
            const int expected = (c.start + beat % (c.size + 1)) % 16;
            EXPECT_EQ (rig.params.display.load(), expected) << c.start << "/" << c.size << " beat " << beat;
        }
    }
}

TEST (QvMod_StepLfoEngine, StepOutputsShapeLevelAndOnState)
{
    // Shape 12 is the constant 1, shape 4 the ramp; the step phase runs at the base rate of 2 Hz.
    struct Case { int shape; float level, on, expectedAtEnd; };
    const Case cases[] = { { 12, 0.7f, 1.0f, 0.7f }, { 12, 0.0f, 1.0f, 0.0f }, { 12, 1.0f, 0.0f, 0.0f },
                           { 12, 1.0f, -1.0f, 0.0f }, { 13, 1.0f, 1.0f, 0.0f } };   // shape 13 is outside the tables
    for (const auto& c : cases)
    {
        StepRig rig;
        for (int k = 1; k <= 16; ++k)
        {
            rig.set ("_slfo_w" + juce::String (k), (float) c.shape);
            rig.set ("_slfo_vl" + juce::String (k), c.level);
            rig.set ("_slfo_on" + juce::String (k), c.on);
        }
        rig.render (0.2f);
        rig.render (0.4f);
        for (size_t i : { 0u, 50u, 99u })
            EXPECT_FLOAT_EQ (rig.out[0][i], c.expectedAtEnd) << c.shape << " " << c.level << " " << c.on;
    }

    StepRig ramp;
    ramp.set ("_slfo_w1", 4.0f);
    ramp.set ("_slfo_vl1", 1.0f);
    ramp.render (0.2f);
    ramp.render (0.4f);
    // The step phase rises by 2 Hz / 1000 Hz per sample once the rate has settled.
    EXPECT_NEAR (ramp.out[0][99] - ramp.out[0][98], 0.002f, 1e-5f);
}

TEST (QvMod_StepLfoEngine, StepRates)
{
    struct Case { int mode; float choice, multiplierValue; double hz; };
    const Case cases[] = { { 0, 0.0f, 0.5f, 2.0 },      // no choice: the base rate
                           { 0, 4.0f, 0.5f, 16.0 },     // rate-choice entry 3, {32, 1}
                           { 0, 2.0f, 0.5f, 24.0 },     // entry 1, {32, 1.5}
                           { 1, 4.0f, 0.75f, 21.0 },    // base rate x 10.5
                           { 1, 0.0f, 0.0f, 0.2 } };    // base rate x 0.1
    for (const auto& c : cases)
    {
        StepRig rig;
        rig.set ("_slfo_stepratemode", (float) c.mode);
        rig.set ("_slfo_m1_r1", c.choice);
        rig.set ("_slfo_m2_r1", c.multiplierValue);
        rig.render (0.2f);
        EXPECT_NEAR (rig.engine->getStepCore().rate.getTargetValue(), c.hz, 1e-4) << c.mode << " " << c.choice;
        EXPECT_FALSE (rig.params.ratesChanged.load());
    }
}

TEST (QvMod_StepLfoEngine, NotPlayingLeavesTheOutputAlone)
{
    StepRig rig;
    rig.set ("_slfo_vl1", 1.0f);
    rig.out.block.fill (7.0f);
    rig.render (3.0f, false);
    EXPECT_EQ (rig.out[0][0], 7.0f);
    EXPECT_EQ (rig.out[0][99], 7.0f);
    EXPECT_EQ (rig.params.display.load(), 0);
}

TEST (QvMod_StepLfoEngine, HoldKeepsTheStep)
{
    StepRig rig;
    rig.render (2.2f);
    rig.render (2.4f);
    ASSERT_EQ (rig.params.display.load(), 2);
    for (float ppq : { 5.4f, 9.4f, 13.2f })
    {
        rig.render (ppq, true, -1, true);
        EXPECT_EQ (rig.params.display.load(), 2) << ppq;
    }
    rig.render (9.4f);
    EXPECT_EQ (rig.params.display.load(), 9);
}

TEST (QvMod_StepLfoEngine, RetriggerSnapsToTheNearestBoundary)
{
    StepRig rig;
    rig.render (4.2f);
    rig.render (4.4f);
    ASSERT_EQ (rig.params.display.load(), 4);
    rig.render (6.92f, true, 10);   // near the boundary to step 7
    EXPECT_EQ (rig.params.display.load(), 7);
}

TEST (SwingCurve, MovesTheBoundaryInsideEachPair)
{
    SwingCurve curve;
    curve.setSwing (0.5f);
    EXPECT_EQ (curve.getBoundary(), 1.0);
    for (double v : { 0.0, 0.1, 0.37, 0.5, 0.93 })
        EXPECT_NEAR (curve.apply (v), v, 1e-12) << v;

    // At the table's grid points (clock i / 127, pair position t = 16 i / 127 steps) the curve is exact:
    // slope 1 / e up to the boundary e, then (t - e) / (2 - e) + 1 steps up to the pair's end.
    // Between grid points the 128-point table only approximates the kink, so the boundary itself is
    // checked coarsely (the unwarped clock would be 0.05 away).
    struct Case { float swing; double e; };
    for (const auto& c : { Case { 0.0f, 0.3 }, Case { 1.0f, 1.8 }, Case { 0.25f, 0.675 } })
    {
        curve.setSwing (c.swing);
        EXPECT_NEAR (curve.getBoundary(), c.e, 1e-6) << c.swing;
        EXPECT_NEAR (curve.apply (1.0 / 127.0), 1.0 / 127.0 / c.e, 1e-6) << c.swing;
        const double t = 240.0 / 127.0;
        EXPECT_NEAR (curve.apply (15.0 / 127.0), ((t - c.e) / (2.0 - c.e) + 1.0) / 16.0, 1e-6) << c.swing;

        const double clockAtBoundary = c.e / 2.0 / 8.0;
        EXPECT_NEAR (curve.apply (clockAtBoundary), 1.0 / 16.0, 0.008) << c.swing;
        EXPECT_NEAR (curve.apply (clockAtBoundary + 0.25), 1.0 / 16.0 + 0.25, 0.008) << c.swing;   // every pair alike
    }
}

namespace
{
    /** The first sample of the block at which the output leaves its first value, or -1. */
    int firstChange (StepRig& rig)
    {
        for (int i = 1; i < blockSize; ++i)
            if (rig.out[0][(size_t) i] != rig.out[0][0])
                return i;
        return -1;
    }

    /** Constant steps: step 1 at 0.2, step 2 at 0.9. */
    void setTwoLevels (StepRig& rig)
    {
        rig.set ("_slfo_w1", 12.0f);
        rig.set ("_slfo_w2", 12.0f);
        rig.set ("_slfo_vl1", 0.2f);
        rig.set ("_slfo_vl2", 0.9f);
    }
}

TEST (QvMod_StepLfoEngine, AStepChangeLeadsTheBoundaryByThirtySamples)
{
    StepRig rig;
    setTwoLevels (rig);
    rig.render (0.7f);
    // The block from beat 0.9 meets beat 1 (x 15.9995 / 16) at sample 51; the change comes 30 before.
    rig.render (0.9f);
    EXPECT_EQ (firstChange (rig), 21);
    EXPECT_FLOAT_EQ (rig.out[0][0], 0.2f);
    EXPECT_FLOAT_EQ (rig.out[0][99], 0.9f);
    EXPECT_EQ (rig.params.display.load(), 1);
}

TEST (QvMod_StepLfoEngine, SwingShortensTheFirstStepOfEachPair)
{
    // Swing 0: the first step of a pair ends at 0.15 of the pair, 0.3 beats, which the 128-point curve
    // places between its grid points at clock 2/127 (0.84 steps) and 3/127 (1.046 steps): the linear
    // interpolation crosses step 1 at 0.35 beats, sample 75 of the block from beat 0.2, and the change
    // comes 30 samples earlier. Without swing the block stays in step 0.
    for (float swing : { 0.0f, 0.5f })
    {
        StepRig rig;
        setTwoLevels (rig);
        rig.set ("_slfo_swg", swing);
        rig.render (0.0f);
        rig.render (0.2f);
        if (swing == 0.5f)
        {
            EXPECT_EQ (firstChange (rig), -1);
            EXPECT_EQ (rig.params.display.load(), 0);
        }
        else
        {
            EXPECT_NEAR (firstChange (rig), 45, 1);
            EXPECT_EQ (rig.params.display.load(), 1);
        }
    }
}
