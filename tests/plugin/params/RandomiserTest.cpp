#include "ParamTestSupport.h"
#include <map>
#include <set>

namespace
{
    /** The 48-bit linear congruential generator behind juce::Random, written out on its own so the
        exact results below do not lean on the class under test. */
    struct Lcg
    {
        explicit Lcg (juce::int64 s) : seed ((juce::uint64) s) {}
        juce::uint32 next() { seed = (seed * 0x5deece66dULL + 11) & 0xffffffffffffULL; return (juce::uint32) (seed >> 16); }
        int nextInt (int max) { return (int) (((juce::uint64) next() * (juce::uint64) max) >> 32); }
        juce::uint64 seed;
    };

    constexpr double twoTo32 = 4294967296.0;

    /** Well-spread seeds: the generator's first numbers from small neighbouring seeds are close together. */
    juce::int64 seedFor (int run, int stream) { return (juce::int64) ((juce::uint64) (run * 2 + stream + 1) * 0x9e3779b97f4a7c15ULL); }

    const std::vector<int> delayValues { 2, 3, 8, 9, 14, 19, 20, 21, 22, 28, 33, 38 };
    const std::vector<int> delaySlots { 4, 5, 6, 7, 10, 11, 12, 13, 15, 16, 17, 18, 24, 25, 26, 27,
                                        29, 30, 31, 32, 34, 35, 36, 37, 39, 40, 41, 42 };
    const std::vector<int> ampSlots { 44, 45, 46, 47, 49, 50, 51, 52 };
    const std::vector<int> eqValues { 54, 55, 56, 57, 58, 59 };
    const std::vector<int> switches { 3, 9, 20, 21 };

    struct Randomiser : ::testing::Test
    {
        qvtest::ParamProcessor p;
        const ParamDefTable& table = p.getParamDefTable();

        std::vector<float> values() const
        {
            std::vector<float> v;
            for (int i = 0; i < ParamIndex::count; ++i)
                v.push_back (p.getParameterByIndex (i));
            return v;
        }

        static std::set<int> changed (const std::vector<float>& before, const std::vector<float>& after)
        {
            std::set<int> c;
            for (size_t i = 0; i < before.size(); ++i)
                if (before[i] != after[i])
                    c.insert ((int) i);
            return c;
        }

        void set (const char* id, float value) { p.setParameterByIndex (value, table.indexOf (id)); }
        void slotOption (bool on) { p.getUiState().setProperty ("rndopt_mod", on ? 1 : 0, nullptr); }

        /** One click, with the busy window closed at once (timer 4 run by hand). */
        void click (const juce::String& group, bool clear = false)
        {
            p.randomise (group, clear);
            p.finishRandomise();
        }

        /** Every parameter of the list off its default (switches on, slots at a source and depth). */
        void moveOffDefaults (const std::vector<int>& indexes)
        {
            for (const int i : indexes)
                p.setParameterByIndex (qvtest::nonDefaultValue (table, i), i);
        }
    };
}

TEST_F (Randomiser, RandomAroundFollowsTheGeneratorExactly)
{
    struct Case { juce::int64 seed; float current, amount, low, high; };
    const Case cases[] = { { 1, 0.5f, 1.0f, 0.0f, 1.0f }, { seedFor (1, 0), 0.2f, 1.0f, -1.0f, 1.0f },
                           { seedFor (2, 0), 0.5f, 0.25f, 0.0f, 1.0f }, { seedFor (3, 0), 0.5f, 0.25f, 0.0f, 1.0f },
                           { seedFor (4, 0), 0.5f, 0.25f, 0.0f, 1.0f }, { seedFor (5, 0), 0.5f, 0.25f, 0.0f, 1.0f },
                           { seedFor (6, 0), 0.9f, 0.5f, 0.0f, 1.0f }, { seedFor (7, 0), 0.1f, 0.15f, 0.0f, 1.0f } };
    int movedUp = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seed);
        Lcg model (c.seed);
        const auto r1 = model.next();
        double expected;
        if (c.amount == 1.0f)
            expected = c.low + (c.high - c.low) * (r1 / twoTo32);
        else
        {
            const double offset = model.next() / twoTo32 * (c.high - c.low) * c.amount;
            const bool up = (r1 & (1u << 30)) != 0;
            movedUp += up ? 1 : 0;
            expected = juce::jlimit ((double) c.low, (double) c.high, up ? c.current + offset : c.current - offset);
        }

        juce::Random generator (c.seed);
        EXPECT_NEAR (QvParamBase::randomAround (generator, c.current, c.amount, c.low, c.high), expected, 1e-6);
    }
    ASSERT_TRUE (movedUp > 0 && movedUp < 6); // the cases cover both directions
}

TEST_F (Randomiser, RandomAroundMovesBothWaysWithinTheAmount)
{
    juce::Random generator (4711);
    int up = 0, down = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const float current = 0.05f * (float) (i % 21);
        const float r = QvParamBase::randomAround (generator, current, 0.25f, 0.0f, 1.0f);
        ASSERT_GE (r, 0.0f);
        ASSERT_LE (r, 1.0f);
        ASSERT_LE (std::abs (r - current), 0.25f + 1e-6f);
        (r > current ? up : down) += 1;
    }
    EXPECT_GT (up, 1700);
    EXPECT_GT (down, 1700);
}

TEST_F (Randomiser, ExactValuesForFixedSeeds)
{
    // Full range: the first delay value and the pan are the first number of the value generator.
    p.useFixedRandomSeeds (0x2545f491, 7);
    click ("AMP");
    EXPECT_NEAR (p.getParameterByIndex (ParamIndex::ampPan), Lcg (0x2545f491).next() / twoTo32, 1e-6);

    p.useFixedRandomSeeds (0x9b05688c, 7);
    click ("DL");
    EXPECT_NEAR (p.getParameterByIndex (2), Lcg (0x9b05688c).next() / twoTo32, 1e-6);

    // The pan's first source slot is the slot generator's first draw of 0..12, folded onto 0..8.
    slotOption (true);
    p.useFixedRandomSeeds (1, 0x1f83d9ab);
    click ("AMP");
    EXPECT_EQ (p.getParameterByIndex (49), (float) (Lcg (0x1f83d9ab).nextInt (13) % 9));

    // At amount 0.25 a depth moves by 0.25 * s² in the direction of r, both drawn after the sources.
    set ("rnd_range_amp", 0.5f);
    set ("amp_pan_moddep1", 0.1f);
    const juce::int64 slotSeed = seedFor (11, 1);
    p.useFixedRandomSeeds (1, slotSeed);
    click ("AMP");
    Lcg model (slotSeed);
    const int first = model.nextInt (13) % 9;
    int second;
    do second = model.nextInt (13) % 9; while (second == first);
    const double r = model.next() / twoTo32, step = model.next() / twoTo32;
    EXPECT_EQ (p.getParameterByIndex (49), (float) first);
    EXPECT_EQ (p.getParameterByIndex (50), (float) second);
    EXPECT_NEAR (p.getParameterByIndex (51), 0.1 + (r > 0.5 ? 0.25 : -0.25) * step * step, 1e-6);
}

TEST_F (Randomiser, DelayAtFullRange)
{
    std::map<int, int> ones;
    float timeMin = 1.0f, timeMax = 0.0f;
    constexpr int runs = 300;
    for (int run = 0; run < runs; ++run)
    {
        p.useFixedRandomSeeds (seedFor (run, 0), seedFor (run, 1));
        set ("simpl_hp", 0.5f);
        set ("simpl_lp", 0.5f);
        const auto before = values();
        click ("DL");
        const auto after = values();

        for (const int i : changed (before, after))
            ASSERT_TRUE (std::find (delayValues.begin(), delayValues.end(), i) != delayValues.end()) << table.getId (i);

        for (const int i : delayValues)
        {
            ASSERT_GE (after[(size_t) i], 0.0f);
            ASSERT_LE (after[(size_t) i], 1.0f) << table.getId (i); // the time range included: never 2
        }
        for (const int i : switches)
        {
            ASSERT_TRUE (after[(size_t) i] == 0.0f || after[(size_t) i] == 1.0f);
            ones[i] += (int) after[(size_t) i];
        }
        ASSERT_TRUE (after[19] == 0.0f || after[19] == 1.0f);
        ones[19] += (int) after[19];
        ASSERT_LE (after[22], 0.93f);
        ASSERT_LE (std::abs (after[33] - 0.5f), 0.15f + 1e-6f);
        ASSERT_LE (std::abs (after[38] - 0.5f), 0.15f + 1e-6f);
        timeMin = juce::jmin (timeMin, after[2]);
        timeMax = juce::jmax (timeMax, after[2]);
    }

    for (const auto& [index, count] : ones) // each switch and the time range come up both ways about equally
    {
        EXPECT_GT (count, runs / 3) << table.getId (index);
        EXPECT_LT (count, runs * 2 / 3) << table.getId (index);
    }
    EXPECT_LT (timeMin, 0.05f);
    EXPECT_GT (timeMax, 0.95f);
}

TEST_F (Randomiser, DelayAtAQuarterAmountStaysNearby)
{
    set ("rnd_range_dl", 0.5f); // amount 0.25
    for (int run = 0; run < 100; ++run)
    {
        p.useFixedRandomSeeds (seedFor (run, 0), seedFor (run, 1));
        for (const int i : delayValues)
            p.setParameterByIndex (table.getRange (i).interval > 0.0f ? table.getDefault (i) : 0.5f, i);
        const auto before = values();
        click ("DL");
        const auto after = values();

        for (const int i : delayValues)
        {
            const bool filter = i == 33 || i == 38;
            EXPECT_LE (std::abs (after[(size_t) i] - before[(size_t) i]), (filter ? 0.15f : 0.25f) + 1e-6f) << table.getId (i);
        }
        // Stepped values a quarter away snap back: switches stay off, the time range stays 1.
        for (const int i : switches)
            EXPECT_EQ (after[(size_t) i], 0.0f);
        EXPECT_EQ (after[19], 1.0f);
    }
}

TEST_F (Randomiser, GroupsActOnlyUnderTheirConditions)
{
    slotOption (true);
    set ("eq_onoff", 1.0f);

    struct Case { const char* what; std::function<void()> setUp; const char* group; bool clear; std::set<int> mayChange; };
    auto range = [] (const std::set<int>& a, std::vector<int> b) { auto s = a; s.insert (b.begin(), b.end()); return s; };
    const std::set<int> none;
    const Case cases[] = {
        { "AMP moves only the pan and its slots", [] {}, "AMP", false, { 48, 49, 50, 51, 52 } },
        { "AMP at range 0", [this] { set ("rnd_range_amp", 0.0f); }, "AMP", false, none },
        { "DL outside the simple mode", [this] { set ("delaymode", 1.0f); }, "DL", false, none },
        { "DL clear outside the simple mode", [this] { set ("delaymode", 1.0f); }, "DL", true, none },
        { "DL at range 0", [this] { set ("rnd_range_dl", 0.0f); }, "DL", false, none },
        { "EQ while off", [this] { set ("eq_onoff", 0.0f); }, "EQ", false, none },
        { "EQ slots clear even while off", [this] { set ("eq_onoff", 0.0f); }, "EQ", true,
          range (none, { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83 }) },
        { "slots without the option", [this] { slotOption (false); }, "ALL", false,
          range ({ 48 }, { 2, 3, 8, 9, 14, 19, 20, 21, 22, 28, 33, 38, 54, 55, 56, 57, 58, 59 }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int i = 0; i < ParamIndex::count; ++i)
            p.setParameterByIndex (table.getDefault (i), i);
        slotOption (true);
        set ("eq_onoff", 1.0f);
        std::vector<int> everything;
        for (int i = 2; i < ParamIndex::eqOnOff; ++i) everything.push_back (i);
        for (int i = 54; i < ParamIndex::duckerFirst; ++i) everything.push_back (i);
        moveOffDefaults (everything);
        c.setUp();

        const auto before = values();
        click (c.group, c.clear);
        for (const int i : changed (before, values()))
            EXPECT_TRUE (c.mayChange.count (i) == 1) << table.getId (i) << " changed";
    }
}

TEST_F (Randomiser, ClearRestoresTheGroupDefaults)
{
    set ("eq_onoff", 1.0f);
    set ("rnd_range_amp", 0.0f); // clearing ignores the range
    struct Case { const char* group; std::vector<int> indexes; };
    const Case cases[] = {
        { "DL", delayValues }, { "DL", delaySlots }, { "AMP", { 43, 48 } }, { "AMP", ampSlots },
        { "EQ", eqValues }, { "EQ", { 60, 65, 70, 75, 80, 83 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.group);
        moveOffDefaults (c.indexes);
        click (c.group, true);
        for (const int i : c.indexes)
            EXPECT_EQ (p.getParameterByIndex (i), table.getDefault (i)) << table.getId (i);
    }
}

TEST_F (Randomiser, SlotsWithTheModulationOption)
{
    slotOption (true);
    std::map<int, int> firstSources;
    for (int run = 0; run < 300; ++run)
    {
        p.useFixedRandomSeeds (seedFor (run, 0), seedFor (run, 1));
        click ("DL");
        for (size_t t = 0; t < 7; ++t)
        {
            const int src1 = delaySlots[t * 4], src2 = delaySlots[t * 4 + 1];
            const float s1 = p.getParameterByIndex (src1), s2 = p.getParameterByIndex (src2);
            ASSERT_EQ (s1, std::floor (s1));
            ASSERT_TRUE (s1 >= 0.0f && s1 <= 8.0f);
            ASSERT_NE (s1, s2) << table.getId (src2);
            firstSources[(int) s1] += 1;
            for (const int depth : { delaySlots[t * 4 + 2], delaySlots[t * 4 + 3] })
                ASSERT_TRUE (std::abs (p.getParameterByIndex (depth)) <= 1.0f);
        }
    }

    // Every source comes up; none and the four units twice as often as each macro.
    int rarestUnit = 1 << 30, commonestMacro = 0;
    for (int s = 0; s <= 8; ++s)
    {
        EXPECT_GT (firstSources[s], 0) << s;
        if (s <= 3) rarestUnit = juce::jmin (rarestUnit, firstSources[s]);
        if (s >= 4) commonestMacro = juce::jmax (commonestMacro, firstSources[s]);
    }
    EXPECT_GT (rarestUnit, commonestMacro);
}

TEST_F (Randomiser, SlotDepthsMoveByTheAmount)
{
    slotOption (true);
    set ("rnd_range_amp", 0.5f); // amount 0.25: depth moves by at most 0.25 * s², s < 1
    for (int run = 0; run < 100; ++run)
    {
        p.useFixedRandomSeeds (seedFor (run, 0), seedFor (run, 1));
        const float start = -1.0f + 0.02f * (float) run;
        set ("amp_pan_moddep1", start);
        click ("AMP");
        const float moved = p.getParameterByIndex (51);
        EXPECT_LE (std::abs (moved - start), 0.25f + 1e-6f);
        EXPECT_GE (moved, -1.0f);
        EXPECT_LE (moved, 1.0f);
    }
}

TEST_F (Randomiser, AllRunsEveryActingGroupAndTheRestDoNothing)
{
    slotOption (true);
    set ("eq_onoff", 1.0f);
    auto before = values();
    click ("ALL");
    const auto moved = changed (before, values());
    for (const int i : { 2, 8, 14, 22, 48, 54, 55, 56, 57, 58, 59 })
        EXPECT_EQ (moved.count (i), 1u) << table.getId (i);
    for (const int i : moved)
        EXPECT_TRUE (i < ParamIndex::eqOnOff || (i > ParamIndex::eqOnOff && i < ParamIndex::duckerFirst)) << table.getId (i);
    EXPECT_EQ (moved.count (43), 0u); // the volume
    EXPECT_EQ (moved.count (0), 0u);

    for (const auto* group : { "WS", "M1", "M2", "M3", "M4", "MCR", "FX1", "FX2", "ORDR", "no such group" })
        for (const bool clear : { false, true })
        {
            before = values();
            click (group, clear);
            EXPECT_TRUE (changed (before, values()).empty()) << group << (clear ? " clear" : "");
        }
}

TEST_F (Randomiser, BusyWindowSwallowsCallsUntilTimerFour)
{
    constexpr int busyTimer = 4;
    const int pan = ParamIndex::ampPan;

    p.randomise ("AMP", false);
    const float first = p.getParameterByIndex (pan);
    EXPECT_NE (first, 0.5f);
    EXPECT_TRUE (p.isRandomiseBusy());
    EXPECT_TRUE ((bool) p.getRandomisingValue().getValue());
    ASSERT_TRUE (p.juce::MultiTimer::isTimerRunning (busyTimer));
    EXPECT_EQ (p.juce::MultiTimer::getTimerInterval (busyTimer), 200);

    p.randomise ("AMP", false);
    p.randomise ("AMP", true); // a clear is swallowed too
    EXPECT_EQ (p.getParameterByIndex (pan), first);

    p.timerCallback (busyTimer);
    EXPECT_FALSE (p.isRandomiseBusy());
    EXPECT_FALSE ((bool) p.getRandomisingValue().getValue());
    EXPECT_FALSE (p.juce::MultiTimer::isTimerRunning (busyTimer));
    p.randomise ("AMP", true);
    EXPECT_EQ (p.getParameterByIndex (pan), 0.5f);
}

TEST_F (Randomiser, ClicksInRealTime)
{
    // The real timer ends the busy window. Timers fire only while the test runs the message loop, so
    // a second click before that is inside the window however slowly the machine runs. (The window's
    // 200 ms are checked on the timer itself: the framework may fire a timer up to 100 ms early.)
    const int pan = ParamIndex::ampPan;
    p.randomise ("AMP", false);
    const float first = p.getParameterByIndex (pan);
    p.randomise ("AMP", false);
    EXPECT_EQ (p.getParameterByIndex (pan), first) << "a second click inside the busy window randomised";

    ASSERT_TRUE (qvtest::pumpUntil ([this] { return ! p.isRandomiseBusy(); })) << "the busy window never ended";
    p.randomise ("AMP", false);
    EXPECT_NE (p.getParameterByIndex (pan), first) << "a click after the busy window did nothing";
}

TEST_F (Randomiser, OneUndoStepRestoresARandomisation)
{
    slotOption (true);
    set ("eq_onoff", 1.0f);
    qvtest::flushToTree (p);
    const auto before = values();

    p.beginNewTransaction();
    click ("ALL");
    qvtest::flushToTree (p);
    ASSERT_FALSE (changed (before, values()).empty());

    p.undo();
    EXPECT_EQ (values(), before);
    EXPECT_FLOAT_EQ (p.getDelayParams().timeL.load(), before[2]);
}
