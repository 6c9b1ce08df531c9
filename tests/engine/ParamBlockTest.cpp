#include "engine/params/DelayModeParams.h"
#include "engine/params/FxUnitParams.h"
#include "engine/params/SmoothCurveTables.h"
#include "engine/params/FastPowerTable.h"
#include <gtest/gtest.h>

TEST (SmoothCurveTables, ReferenceValues)
{
    CurveTablesRef c;
    struct Row { float x, f1, f2, f3; };
    const Row rows[] = { { 0.1f, 0.0140f, 0.0023f, 0.0005f }, { 0.25f, 0.1031f, 0.0369f, 0.0140f },
                         { 0.5f, 0.4061f, 0.2615f, 0.1610f }, { 0.75f, 0.7740f, 0.6817f, 0.5574f },
                         { 0.9f, 0.9418f, 0.9192f, 0.8539f } };
    for (const auto& r : rows)
    {
        EXPECT_NEAR (c->signedCurve1 (r.x), r.f1, 6e-5f) << r.x;
        EXPECT_NEAR (c->signedCurve2 (r.x), r.f2, 6e-5f) << r.x;
        EXPECT_NEAR (c->signedCurve3 (r.x), r.f3, 6e-5f) << r.x;
        EXPECT_FLOAT_EQ (c->signedCurve1 (-r.x), -c->signedCurve1 (r.x)); // odd symmetry
    }
    EXPECT_EQ (c->signedCurve2 (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (c->signedCurve3 (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (c->signedCurve1 (7.0f), 1.0f);   // clamped to the table
    EXPECT_FLOAT_EQ (c->signedCurve1 (-7.0f), -1.0f);
}

TEST (SmoothCurveTables, LastReleaseDeletesAndReacquireRebuildsIdenticalTables)
{
    std::vector<float> before;
    {
        CurveTablesRef c;
        for (int i = 0; i <= 100; ++i) before.push_back (c->signedCurve2 ((float) i / 100.0f));
    }
    EXPECT_EQ (SharedObjectHolder<SmoothCurveTables>::getUseCount(), 0);
    CurveTablesRef again;
    EXPECT_EQ (SharedObjectHolder<SmoothCurveTables>::getUseCount(), 1);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ (again->signedCurve2 ((float) i / 100.0f), before[(size_t) i]);
}

TEST (FastPowerTable, ApproximatesPowers)
{
    struct Case { float exponent, x, expected, tolerance; };
    const Case cases[] = { { 3.0f, 0.5f, 0.125f, 1e-6f }, { 3.0f, 1.0f, 1.0f, 1e-6f }, { 0.75f, 0.5f, 0.5946f, 1e-4f },
                           { 0.3333f, 8.0f, std::pow (8.0f, 0.3333f), 1e-4f }, { 2.0f, -3.0f, 9.0f, 1e-3f },
                           { 0.75f, 0.37f, std::pow (0.37f, 0.75f), 1e-4f } };
    for (const auto& c : cases)
    {
        FastPowerTable t;
        t.build (c.exponent);
        EXPECT_NEAR (t.lookup (c.x), c.expected, c.tolerance) << c.exponent << " " << c.x;
    }
    FastPowerTable t;
    t.build (3.0f);
    EXPECT_NEAR (t.lookup (0.0f), 0.0f, 1e-30f);
    EXPECT_EQ (FastPowerTable::size, 4352);
}

TEST (FastPowerTable, LayoutHoldsExponentFactorsThenValueSlopePairs)
{
    // E[e] = 2^((e - 127) b), then (value, slope) pairs with
    // value[i] = (1 + i/2048)^b, slope[i] = ((1 + (i+1)/2048 - 2^-24)^b - value[i]) / (1/2048 - 2^-24) * 2^-23.
    for (const float b : { 3.0f, 0.3333f, 0.75f, 2.0f })
    {
        FastPowerTable t;
        t.build (b);
        const auto& d = t.data();
        const long double lb = b, eps = std::ldexp (1.0L, -24);

        for (const int e : { 0, 60, 100, 126, 127, 128, 150, 200 })
        {
            const auto expected = std::pow (2.0L, (long double) (e - 127) * lb);
            if (expected > 1.0e-37L && expected < 1.0e37L)
                EXPECT_NEAR (d[(size_t) e] / expected, 1.0L, 2.0e-7L) << b << " E[" << e << "]";
        }

        for (int i = 0; i < 2048; ++i)
        {
            const auto value = std::pow (1.0L + i / 2048.0L, lb);
            const auto slope = (std::pow (1.0L + (i + 1) / 2048.0L - eps, lb) - value) / (1.0L / 2048.0L - eps)
                               * std::ldexp (1.0L, -23);
            ASSERT_NEAR (d[(size_t) (256 + 2 * i)] / value, 1.0L, 1.0e-7L) << b << " value[" << i << "]";
            ASSERT_NEAR (d[(size_t) (257 + 2 * i)] / slope, 1.0L, 1.0e-6L) << b << " slope[" << i << "]";
        }
    }
}

TEST (DelayModeParams, IdListOrderAndCount)
{
    DelayModeParams p;
    p.buildParameterIds();
    const auto& ids = p.getParameterIds();
    ASSERT_EQ (ids.size(), 132);
    EXPECT_EQ (ids[0], "simpl_timel");
    EXPECT_EQ (ids[11], "simpl_lp");
    EXPECT_EQ (ids[12], "simpl_timel_modsrc1");
    EXPECT_EQ (ids[13], "simpl_timel_modsrc2");
    EXPECT_EQ (ids[25], "simpl_lp_modsrc2");
    EXPECT_EQ (ids[26], "simpl_timel_moddep1");
    EXPECT_EQ (ids[40], "groove_beat");
    EXPECT_EQ (ids[43], "groove_beat_modsrc1");
    EXPECT_EQ (ids[127], "pm_hold");
    EXPECT_EQ (ids[130], "simpl_fbinv");
    EXPECT_EQ (ids[131], "delaymode");
    juce::StringArray unique (ids);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 132);
}

TEST (DelayModeParams, StoreRules)
{
    DelayModeParams p;
    p.timeL.store (0.9f);
    p.syncL.store (true);
    p.buildParameterIds();
    EXPECT_EQ (p.timeL.load(), 0.5f);  // the ID builder's starting values win over the constructor's
    EXPECT_FALSE (p.syncL.load());

    p.setParameter ("simpl_pingpong", 0.5f);     EXPECT_FALSE (p.pingPong.load());
    p.setParameter ("simpl_pingpong", 0.5001f);  EXPECT_TRUE (p.pingPong.load());
    p.setParameter ("delaymode", 5.9f);          EXPECT_EQ (p.mode.load(), 5);
    p.setParameter ("simpl_timerng", 2.7f);      EXPECT_EQ (p.timeRange.load(), 2);
    p.setParameter ("simpl_timerng", -0.5f);     EXPECT_EQ (p.timeRange.load(), 0);
    p.setParameter ("simpl_fbinv", 0.9f);        EXPECT_EQ (p.feedbackPolarity.load(), 1.0f);
    p.setParameter ("simpl_fbinv", 0.2f);        EXPECT_EQ (p.feedbackPolarity.load(), 0.0f);
    p.setParameter ("pm_mode", 0.7f);            EXPECT_EQ (p.pmMode.load(), 1);
    p.setParameter ("simpl_fb", 0.73f);          EXPECT_EQ (p.feedback.load(), 0.73f);
    EXPECT_FALSE (p.handleParameter ("delaymix", 1.0f));
    EXPECT_FALSE (p.handleParameter ("SIMPL_FB", 1.0f)); // case-sensitive

    p.setParameter ("simpl_fb_moddep1", -0.5f);     EXPECT_NEAR (p.targets[3].slots[0].depth.load(), -0.4061f, 1e-4f);
    p.setParameter ("simpl_timel_moddep1", -0.5f);  EXPECT_NEAR (p.targets[0].slots[0].depth.load(), -0.1610f, 1e-4f);
    p.setParameter ("simpl_offst_moddep2", -0.5f);  EXPECT_NEAR (p.targets[2].slots[1].depth.load(), -0.2615f, 1e-4f);
}

TEST (DelayModeParams, ModActiveFlag)
{
    struct Case { float source, depth; bool active; };
    const Case cases[] = { { 3.0f, 0.0f, false }, { 0.0f, 0.8f, false }, { 1.0f, -0.01f, true }, { 8.0f, 1.0f, true } };
    for (const auto& c : cases)
    {
        DelayModeParams p;
        p.buildParameterIds();
        p.setParameter ("simpl_xfb_modsrc2", c.source);
        p.setParameter ("simpl_xfb_moddep2", c.depth);
        EXPECT_EQ (p.targets[DelayModeParams::tCrossFeedback].active.load(), c.active) << c.source << " " << c.depth;
    }
}

TEST (FxUnitParams, IdsAndStartingValues)
{
    FxUnitParams unit;
    unit.knobs[2].store (0.7f);
    unit.buildParameterIds (1);
    const auto& ids = unit.getParameterIds();
    ASSERT_EQ (ids.size(), 11);
    EXPECT_EQ (ids[0], "fx_unit2_knob1");
    EXPECT_EQ (ids[4], "fx_unit2_button1");
    EXPECT_EQ (ids[8], "fx_unit2_slider");
    EXPECT_EQ (ids[10], "fx_unit2_fxtype");
    EXPECT_EQ (unit.knobs[2].load(), 0.0f);
    EXPECT_EQ (unit.slider.load(), 0.5f);

    FxUnitModParams mods;
    mods.buildParameterIds (0);
    ASSERT_EQ (mods.getParameterIds().size(), 20);
    EXPECT_EQ (mods.getParameterIds()[0], "fx_unit1_knob1_moddep1");
    EXPECT_EQ (mods.getParameterIds()[9], "fx_unit1_knob5_moddep2");
    EXPECT_EQ (mods.getParameterIds()[10], "fx_unit1_knob1_modsrc1");
}
