/*
 * Drives an engine that samples a source waveform each time a destination clock wraps and holds
 * that value until the next wrap. Settings go as prefixed ids into the parameter block, which
 * stores them and flags clock changes; the engine acts on them at its next render, so a test sets
 * values, renders, and then reads clocks, held value or output. State carries over from block to
 * block, which is why most tests count samples from a fresh rig. The rig runs at 1000 Hz with
 * 100-sample blocks, so a rate in Hz divided by 1000 is the phase step per sample. The last test
 * checks engines of the whole unit with empty blocks.
 */
#include "ModTestSupport.h"

using namespace modtest;

TEST (SahParams, IdsAndChangeFlags)
{
    SahParams p;
    p.buildParameterIds (0);
    // The order counts: each suffix must sit at its own index in the id list.
    const char* suffixes[] = { "srcwave", "srcrate", "srcsync", "srcph", "dstrate", "dstsync", "smth" };
    ASSERT_EQ (p.getParameterIds().size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (p.getParameterIds()[i], juce::String ("mod1_sah_") + suffixes[i]);

    struct Case { const char* suffix; float value; bool sourceFlag, destFlag; };
    // Rate and sync raise the flag of their own side only; the other three ids raise neither.
    const Case cases[] = { { "_sah_srcwave", 2.0f, false, false }, { "_sah_srcrate", 0.3f, true, false },
                           { "_sah_srcsync", 1.0f, true, false }, { "_sah_srcph", 0.3f, false, false },
                           { "_sah_dstrate", 0.3f, false, true }, { "_sah_dstsync", 1.0f, false, true },
                           { "_sah_smth", 0.3f, false, false } };
    for (const auto& c : cases)
    {
        // Cleared for each row, so that a flag raised by an earlier row cannot count for this one,
        // as srcph directly follows srcsync.
        p.sourceClockChanged.store (false);
        p.destClockChanged.store (false);
        EXPECT_TRUE (p.handleParameter (juce::String ("mod1") + c.suffix, c.value));
        EXPECT_EQ (p.sourceClockChanged.load(), c.sourceFlag) << c.suffix;
        EXPECT_EQ (p.destClockChanged.load(), c.destFlag) << c.suffix;
    }
    // The table's dstsync row sent 1.0, so the false below comes from this call and not from a
    // default; exactly 0.5 still counts as off.
    p.handleParameter ("mod1_sah_dstsync", 0.5f);   // switches turn on above 0.5
    EXPECT_FALSE (p.destSync.load());
}

namespace
{
    struct SahRig
    {
        // Declared before the engine, which gets its address, so the parameters are destroyed
        // after it.
        SahParams params;
        std::unique_ptr<QvMod_SahEngine> engine;
        Buffer out { 1, 100 };

        explicit SahRig (double rate = 1000.0)
        {
            params.buildParameterIds (0);
            engine = std::make_unique<QvMod_SahEngine> (&params, 0);
            engine->prepare (spec (rate, 100));
        }

        void set (const char* suffix, float value) { params.handleParameter (ModUnitParamBlock::unitId (0, suffix), value); }
        // A smaller n renders a partial block, which lets a test put a clock wrap inside a block.
        void render (int n = 100) { modtest::render (*engine, out.block, n); }
    };
}

TEST (QvMod_SahEngine, RateMapping)
{
    struct Case { bool sourceSync; float sourceRate; bool destSync; float destRate; float sourceHz, destHz; };
    // Free rates are exponential: 0.01 x 2000^v Hz for the source and 0.01 x 30000^v Hz for the
    // destination, so 0.5 gives about 0.447 and 1.73 Hz. Synced at 120 BPM, 2 Hz is one cycle per
    // beat and 32 Hz is sixteen.
    const Case cases[] = {
        { false, 0.0f, false, 0.0f, 0.01f, 0.01f },
        { false, 1.0f, false, 1.0f, 20.0f, 300.0f },
        { false, 0.5f, false, 0.5f, 0.01f * std::sqrt (2000.0f), 0.01f * std::sqrt (30000.0f) },
        { true, 14.5f / 27.0f, true, 1.0f, 2.0f * 1.0001f, 32.0f * 1.0001f },   // at 120 BPM
    };
    for (const auto& c : cases)
    {
        SahRig rig;
        rig.engine->setBpm (120.0f);
        rig.set ("_sah_srcsync", c.sourceSync ? 1.0f : 0.0f);
        rig.set ("_sah_srcrate", c.sourceRate);
        rig.set ("_sah_dstsync", c.destSync ? 1.0f : 0.0f);
        rig.set ("_sah_dstrate", c.destRate);
        rig.render();
        // The tolerance is a tenth of the 1.0001 factor's effect, so a missing or extra factor
        // would fail.
        EXPECT_NEAR (rig.engine->getSourceClock().rate.getTargetValue(), c.sourceHz, c.sourceHz * 1e-5f);
        EXPECT_NEAR (rig.engine->getDestClock().rate.getTargetValue(), c.destHz, c.destHz * 1e-5f);
        EXPECT_FALSE (rig.engine->getSourceClock().rate.isSmoothing());   // the clock refresh sets rates at once
    }

    // A source-rate change alone glides, without the 1.0001 of the clock refresh.
    SahRig rig;
    rig.engine->setBpm (120.0f);
    rig.set ("_sah_srcsync", 1.0f);
    // Takes up the tempo and sync changes first, so that the rate change below is the only one
    // pending.
    rig.render();
    rig.set ("_sah_srcrate", 14.5f / 27.0f);
    // One sample is too short for the glide to finish, so isSmoothing() can still be seen as true.
    rig.render (1);
    EXPECT_NEAR (rig.engine->getSourceClock().rate.getTargetValue(), 2.0f, 1e-6f);
    EXPECT_TRUE (rig.engine->getSourceClock().rate.isSmoothing());

    rig.engine->setBpm (5.0f);   // a tempo below 10 counts as 10
    EXPECT_EQ (rig.engine->getDestClock().bpm, 10.0f);
    // 60 / 10 BPM is 6 s per beat, or 6000 samples at 1000 Hz; without the limit it would be
    // 12000.
    EXPECT_EQ (rig.engine->getDestClock().samplesPerBeat, 6000.0f);
}

TEST (QvMod_SahEngine, SamplesTheSourceAndHoldsUntilTheNextTick)
{
    SahRig rig;
    rig.set ("_sah_srcwave", 2.0f);   // the ramp
    rig.set ("_sah_srcrate", 1.0f);   // 20 Hz: 0.02 per sample
    rig.set ("_sah_dstrate", 0.0f);   // 0.01 Hz: only the first block ticks (the clock starts past its end)

    rig.render();
    // The tick position: the phase past the tick (100 x 0.00001) over the increment, clamped to the block.
    const float sampled = std::fmod (99.0f * 0.02f, 1.0f);
    for (size_t i = 0; i < 99; ++i)
        ASSERT_EQ (rig.out[0][i], 0.0f) << i;
    EXPECT_NEAR (rig.out[0][99], sampled, 1e-4f);   // a sharp step without smoothing
    EXPECT_NEAR (rig.engine->getHeld(), sampled, 1e-4f);

    // Three more blocks advance the destination phase by only 300 x 0.00001 = 0.003, far from a
    // wrap.
    for (int block = 0; block < 3; ++block)
    {
        rig.render();
        for (size_t i = 0; i < 100; ++i)
            ASSERT_EQ (rig.out[0][i], rig.engine->getHeld()) << block << " " << i;
    }

    // A tick halfway: at 10 Hz the destination phase after the first block of the next 10 blocks wraps.
    SahRig fast;
    fast.set ("_sah_srcwave", 2.0f);
    fast.set ("_sah_srcrate", 1.0f);
    // Solves 0.01 x 30000^v = 10 for v, which is about 0.67.
    fast.set ("_sah_dstrate", std::log (1000.0f) / std::log (30000.0f));   // 10 Hz: 0.01 per sample
    fast.render();
    fast.render (50);
    // 150 samples at 0.01 make 1.5 cycles, which leaves 50 samples to the next wrap.
    EXPECT_NEAR (fast.engine->getDestClock().phase, 0.5f, 1e-4f);
    const float before = fast.engine->getHeld();
    fast.render (60);   // wraps after 50 samples; the phase is 0.1 past the tick
    const int k = 10;
    EXPECT_EQ (fast.out[0][k - 1], before);
    EXPECT_NE (fast.out[0][k], before);
    EXPECT_EQ (fast.out[0][k], fast.engine->getHeld());
    EXPECT_EQ (fast.out[0][59], fast.engine->getHeld());
}

TEST (QvMod_SahEngine, RandomSourceDrawsEveryValue)
{
    SahRig rig;
    rig.set ("_sah_srcwave", 4.0f);
    rig.render();   // the source clock starts past its end: a new cycle, new values

    const float* values = rig.engine->getSourceValues().getChannelPointer (0);
    std::set<float> distinct (values, values + 100);
    EXPECT_GT (distinct.size(), 90u);
    for (size_t i = 0; i < 100; ++i)
    {
        ASSERT_GE (values[i], 0.0f);
        ASSERT_LT (values[i], 1.0f);
    }

    // Within the same source cycle the values stay.
    const std::vector<float> kept (values, values + 100);
    rig.render();
    // The pointer looks into the engine's own buffer and now shows the second block, while kept is
    // a copy of the first.
    EXPECT_EQ (std::vector<float> (values, values + 100), kept);
}

TEST (QvMod_SahEngine, SmoothingRoundsTheSteps)
{
    SahRig sharp, smooth;
    for (auto* rig : { &sharp, &smooth })
    {
        rig->set ("_sah_srcwave", 2.0f);
        rig->set ("_sah_srcrate", 1.0f);
        rig->set ("_sah_dstrate", 0.0f);
    }
    smooth.set ("_sah_smth", 1.0f);   // 0.6 s
    sharp.render();
    smooth.render();
    // The step falls on the last sample, so the smoothed output has made one step of a linear ramp
    // of 0.6 s x 1000 Hz = 600 samples.
    EXPECT_NEAR (smooth.out[0][99], sharp.out[0][99] / 600.0f, 1e-6f);
}

TEST (ModUnitEngines, EmptyBlocksAreSkipped)
{
    UnitBlocks blocks;
    auto handler = blocks.makeHandler();
    handler->prepare (spec (48000.0, 64));
    Buffer out (1, 64);
    // A marker value: an engine that wrote anything to the first sample despite the zero length
    // would replace it.
    out.block.fill (3.0f);
    for (int slot = 0; slot < QvTessel_ModUnitEngine::numSlots; ++slot)
    {
        render (handler->getUnit (0).getEngine (slot), out.block, 0, 1.0f, true);
        EXPECT_EQ (out[0][0], 3.0f) << slot;
    }
}
