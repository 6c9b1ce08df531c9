#include "ModTestSupport.h"
#include "engine/mod/SlewSmoother.h"

using namespace modtest;

TEST (LfoShapeFactory, ShapesAtReferencePoints)
{
    const float a = (float) std::pow (2.0, -3.8);   // the S-curve at 0.25: 0.25^2.8 x 0.5^-1.8
    struct Case { int type; float x, y, tolerance; };
    const Case cases[] = {
        { 0, 0.0f, 0.0f, 1e-6f }, { 0, 0.25f, 0.42f, 1e-6f }, { 0, 0.5f, 1.0f, 1e-6f },
        { 1, 0.0f, 1.0f, 1e-6f }, { 1, 0.25f, 0.42f, 1e-6f }, { 1, 0.5f, 0.0f, 1e-6f },
        { 2, 0.25f, 0.5f, 1e-6f }, { 2, 0.5f, 1.0f, 1e-6f }, { 2, 0.75f, 0.5f, 1e-6f },
        { 3, 0.0f, 1.0f, 1e-6f }, { 3, 0.25f, 0.5f, 1e-6f }, { 3, 0.5f, 0.0f, 1e-6f },
        { 4, 0.5f, 1.0f, 1e-6f }, { 4, 0.25f, 0.203063f, 1e-5f },
        { 5, 0.25f, 0.143587f, 1e-5f }, { 5, 0.75f, 0.812252f, 1e-5f },
        { 6, 0.3f, 0.3f, 1e-7f },
        { 7, 0.25f, a, 1e-6f }, { 7, 0.5f, 0.5f, 1e-6f }, { 7, 0.75f, 1.0f - a, 1e-6f },
        { 8, 0.0f, 0.0f, 1e-6f }, { 8, 1.0f, 1.0f, 1e-5f }, { 8, 0.25f, 0.595f, 0.01f }, { 8, 0.75f, 0.405f, 0.01f },
        { 9, 0.3f, 0.7f, 1e-6f },
        { 10, 0.25f, 1.0f - a, 1e-6f },
        { 11, 0.5f, 0.9375f, 1e-6f },
        { 12, 0.2f, 0.371428f, 1e-5f }, { 12, 0.5f, 0.5f, 1e-6f }, { 12, 0.8f, 0.628572f, 1e-5f },
        { 13, 0.2f, 0.628572f, 1e-5f }, { 13, 0.5f, 0.5f, 1e-6f }, { 13, 0.8f, 0.371428f, 1e-5f },
        { 14, 0.5f, 1.0f, 0.0f }, { 14, 0.51f, 0.0f, 0.0f },
        { 15, 0.25f, 0.003183f, 1e-5f }, { 15, 0.75f, 0.996817f, 1e-5f }, { 16, 0.75f, 0.996817f, 1e-5f },
        { 17, 0.3f, 1.0f, 0.0f },
        { 19, 0.3f, 0.0f, 0.0f }, { 19, 0.5f, 0.5f, 0.0f }, { 19, 0.7f, 1.0f, 0.0f },
        { 20, 0.2f, 0.0f, 0.0f }, { 20, 0.4f, 0.333333f, 1e-6f }, { 20, 0.6f, 0.666666f, 1e-6f }, { 20, 0.8f, 1.0f, 0.0f },
    };

    LfoShapeFactory factory;
    for (const auto& c : cases)
        EXPECT_NEAR (factory.makeShape (c.type) (c.x), c.y, c.tolerance) << "type " << c.type << " at " << c.x;

    // Type 18 and anything outside 1..20 are the bell.
    for (int type : { 18, 25, -1 })
        for (float x : { 0.1f, 0.25f, 0.6f })
            EXPECT_EQ (factory.makeShape (type) (x), factory.makeShape (0) (x)) << type;

    // The overshoot curve: a peak near 0.25, a dip near 0.75.
    auto overshoot = factory.makeShape (8);
    EXPECT_GT (overshoot (0.25f), overshoot (0.1f));
    EXPECT_GT (overshoot (0.25f), overshoot (0.45f));
    EXPECT_LT (overshoot (0.75f), overshoot (0.55f));
    EXPECT_LT (overshoot (0.75f), overshoot (0.9f));
}

TEST (LfoParams, IdsAndStoreRules)
{
    LfoParams p;
    p.buildParameterIds (3);
    const char* suffixes[] = { "wave", "rate", "sync", "ph", "inv", "offst", "jit", "squ", "sat", "wid", "smth" };
    ASSERT_EQ (p.getParameterIds().size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (p.getParameterIds()[i], juce::String ("mod4_lfo_") + suffixes[i]);

    p.rateChanged.store (false);
    EXPECT_TRUE (p.handleParameter ("mod4_lfo_wave", 3.7f));
    EXPECT_EQ (p.wave.load(), 3);
    EXPECT_FALSE (p.rateChanged.load());
    EXPECT_TRUE (p.handleParameter ("mod4_lfo_sync", 0.2f));   // switches turn on above 0
    EXPECT_TRUE (p.sync.load());
    EXPECT_TRUE (p.rateChanged.load());
    p.rateChanged.store (false);
    p.handleParameter ("mod4_lfo_rate", 0.3f);
    EXPECT_FLOAT_EQ (p.rate.load(), 0.3f);
    EXPECT_TRUE (p.rateChanged.load());

    struct Case { const char* id; float value; std::function<float()> field; float expected; };
    const Case cases[] = {
        { "mod4_lfo_offst", 0.75f, [&] { return p.offset.load(); }, 0.5f },
        { "mod4_lfo_offst", 0.0f, [&] { return p.offset.load(); }, -1.0f },
        { "mod4_lfo_inv", 0.01f, [&] { return p.invert.load() ? 1.0f : 0.0f; }, 1.0f },
        { "mod4_lfo_inv", 0.0f, [&] { return p.invert.load() ? 1.0f : 0.0f; }, 0.0f },
        { "mod4_lfo_sat", 0.4f, [&] { return p.saturate.load() ? 1.0f : 0.0f; }, 1.0f },
        { "mod4_lfo_ph", 0.3f, [&] { return p.phase.load(); }, 0.3f },
        { "mod4_lfo_smth", 0.6f, [&] { return p.smooth.load(); }, 0.6f },
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (p.handleParameter (c.id, c.value));
        EXPECT_FLOAT_EQ (c.field(), c.expected) << c.id << " " << c.value;
    }
    EXPECT_FALSE (p.handleParameter ("mod1_lfo_wave", 1.0f));   // another unit's ID
}

namespace
{
    struct LfoRig
    {
        LfoParams params;
        std::unique_ptr<QvMod_LfoEngine> engine;
        Buffer out { 1, 512 };

        explicit LfoRig (double rate = 44100.0)
        {
            params.buildParameterIds (0);
            engine = std::make_unique<QvMod_LfoEngine> (&params, 0);
            engine->prepare (spec (rate));
        }

        void set (const char* suffix, float value) { params.handleParameter (ModUnitParamBlock::unitId (0, suffix), value); }
        void render (int n = 512, float ppq = 0.0f, bool playing = false) { modtest::render (*engine, out.block, n, ppq, playing); }
    };
}

TEST (QvMod_LfoEngine, DefaultsRenderTheMiddle)
{
    LfoRig rig;   // width 0 replaces the shape by 0.5
    rig.render();
    for (size_t i : { 0u, 100u, 511u })
        EXPECT_EQ (rig.out[0][i], 0.5f);
}

TEST (QvMod_LfoEngine, RampWaveFollowsTheFreeRate)
{
    LfoRig rig;
    rig.set ("_lfo_wave", 2.0f);   // table of the ramp
    rig.set ("_lfo_wid", 1.0f);
    const float hz = 0.01f * std::sqrt (2000.0f);   // rate 0.5 on the 0.01..20 Hz log scale
    EXPECT_NEAR (rig.engine->computeRateHz(), hz, 1e-5f);

    rig.render();
    for (int i = 0; i < 512; ++i)
        EXPECT_NEAR (rig.out[0][(size_t) i], (float) i * hz / 44100.0f, 1e-6f) << i;
    EXPECT_NEAR (rig.params.display.load(), 512.0 * hz / 44100.0, 1e-6);
    EXPECT_FALSE (rig.params.rateChanged.load());
}

TEST (QvMod_LfoEngine, PipelineOrder)
{
    // The ramp at phase offset 0.25 (rate 0: 0.01 Hz, nearly still): x = 0.25.
    const float x = 0.25f;
    auto tanh = [] (float v) { return juce::dsp::FastMathApproximations::tanh (v); };

    struct Case { bool invert, square, saturate; float width, offset, expected; };
    const Case cases[] = {
        { true, false, false, 1.0f, 0.0f, 1.0f - x },
        { true, true, false, 1.0f, 0.0f, (1.0f - x) * (1.0f - x) },
        { false, true, true, 1.0f, 0.0f, tanh (2.0f * x * x) },
        { true, true, true, 0.5f, 0.1f, tanh (2.0f * (1.0f - x) * (1.0f - x)) * 0.5f + 0.25f + 0.1f },
        { false, false, false, 2.0f, 0.0f, 0.0f },    // 2x - 0.5 = 0: width scales around 0.5
        { false, false, false, 1.0f, 1.0f, 1.0f },    // offset 1 (raw 1.0), clipped
        { false, false, false, 3.0f, 0.0f, 0.0f },    // 0.75 - 1 clipped to 0
    };
    for (const auto& c : cases)
    {
        LfoRig rig;
        rig.set ("_lfo_wave", 2.0f);
        rig.set ("_lfo_rate", 0.0f);
        rig.set ("_lfo_ph", x);
        rig.set ("_lfo_inv", c.invert ? 1.0f : 0.0f);
        rig.set ("_lfo_squ", c.square ? 1.0f : 0.0f);
        rig.set ("_lfo_sat", c.saturate ? 1.0f : 0.0f);
        rig.set ("_lfo_wid", c.width);
        rig.set ("_lfo_offst", c.offset * 0.5f + 0.5f);
        rig.render (8);
        EXPECT_NEAR (rig.out[0][0], c.expected, 1e-5f) << c.invert << c.square << c.saturate << " " << c.width << " " << c.offset;
    }
}

TEST (QvMod_LfoEngine, PhaseOffsetIsClamped)
{
    struct Case { float phase, used; };
    for (const auto& c : { Case { 1.0f, 0.9999f }, Case { -0.3f, 0.0f }, Case { 0.4f, 0.4f } })
    {
        LfoRig rig;
        rig.set ("_lfo_ph", c.phase);
        rig.render (4);
        EXPECT_FLOAT_EQ (rig.engine->getCore().phaseOffset, c.used) << c.phase;
    }
}

TEST (QvMod_LfoEngine, SyncedRateFollowsTheTempo)
{
    struct Case { float selection, hz; };
    for (const auto& c : { Case { 14.5f / 27.0f, 2.0f }, Case { 14.0f / 27.0f, 1.5f } })
    {
        LfoRig rig;
        rig.engine->setBpm (120.0f);
        rig.set ("_lfo_sync", 1.0f);
        rig.set ("_lfo_rate", c.selection);
        rig.render (16);
        EXPECT_NEAR (rig.engine->getCore().rate.getTargetValue(), c.hz * 1.0001f, 1e-5f);
    }

    // Playing and synced: the phase comes from the host position. 2 Hz at 120 BPM, beat 1.25: 1.25 cycles.
    LfoRig rig;
    rig.engine->setBpm (120.0f);
    rig.set ("_lfo_sync", 1.0f);
    rig.set ("_lfo_rate", 14.5f / 27.0f);
    rig.set ("_lfo_wave", 2.0f);
    rig.set ("_lfo_wid", 1.0f);
    rig.render (16);
    rig.render (1, 1.25f, true);
    EXPECT_NEAR (rig.out[0][0], 0.25f * 1.0001f, 1e-4f);

    rig.engine->setBpm (4.0f);   // a tempo below 10 counts as 10
    EXPECT_FLOAT_EQ (rig.engine->getCore().bpm, 10.0f);
}

TEST (QvMod_LfoEngine, WaveOutsideTheTablesSelectsNoShape)
{
    for (int wave : { 8, -1, 1000 })
    {
        LfoRig rig;
        rig.out.block.fill (0.7f);
        rig.set ("_lfo_wave", (float) wave);
        rig.set ("_lfo_wid", 1.0f);
        rig.render (8);
        EXPECT_EQ (rig.out[0][3], 0.0f) << wave;
    }
}

TEST (QvMod_LfoEngine, JitterStaysInRangeAndDeviates)
{
    LfoRig plain, jittered;
    for (auto* rig : { &plain, &jittered })
    {
        rig->set ("_lfo_wave", 0.0f);
        rig->set ("_lfo_wid", 1.0f);
        rig->set ("_lfo_rate", 0.8f);
    }
    jittered.set ("_lfo_jit", 1.0f);

    float largestDeviation = 0.0f;
    for (int block = 0; block < 40; ++block)
    {
        plain.render();
        jittered.render();
        for (size_t i = 0; i < 512; ++i)
        {
            ASSERT_GE (jittered.out[0][i], 0.0f);
            ASSERT_LE (jittered.out[0][i], 1.0f);
            largestDeviation = juce::jmax (largestDeviation, std::abs (jittered.out[0][i] - plain.out[0][i]));
        }
    }
    EXPECT_GT (largestDeviation, 0.01f);
}

TEST (LfoJitterUnit, AmountMapsToRateAndDepth)
{
    struct Case { float jitter, hz, depth; };
    const Case cases[] = { { 1.0f, 100.0f, 0.66666f }, { 0.5f, 17.67767f, 0.117851f }, { 0.0f, 0.0001f, 6.6666e-7f } };
    for (const auto& c : cases)
    {
        LfoJitterUnit unit;
        unit.prepare (spec (48000.0));
        unit.setAmount (c.jitter);
        EXPECT_NEAR (unit.core.rate.getTargetValue(), c.hz, c.hz * 1e-5f) << c.jitter;
        EXPECT_NEAR (unit.depth, c.depth, c.depth * 1e-4f) << c.jitter;
    }
}

TEST (SlewSmoother, SmoothingTimes)
{
    struct Case { float amount, seconds, coefficientAt1k; };
    const Case cases[] = { { 0.0f, 0.003f, 0.1f },              // 3 samples, floored to 10
                           { 0.5f, 0.077625f, 1.0f / 77.625f },
                           { 1.0f, 0.6f, 1.0f / 600.0f } };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (SlewSmoother::timeFor (c.amount), c.seconds, 1e-6f);
        SlewSmoother s;
        s.sampleRate = 1000.0f;
        s.setTime (SlewSmoother::timeFor (c.amount));
        Buffer step (2, 2);
        step.block.fill (1.0f);
        s.process (step.block);
        EXPECT_NEAR (step[0][0], c.coefficientAt1k, 1e-6f) << c.amount;
        EXPECT_NEAR (step[1][1], c.coefficientAt1k * (2.0f - c.coefficientAt1k), 1e-6f);
    }
}
