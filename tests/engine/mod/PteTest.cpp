#include "ModTestSupport.h"
#include <thread>

using namespace modtest;

namespace
{
    /** The text form of raw floats, written as the table text is (little-endian, JUCE's base 64). */
    juce::String textOf (const std::vector<float>& values)
    {
        juce::MemoryBlock bytes (values.data(), values.size() * 4);
        return bytes.toBase64Encoding();
    }

    PteParams::Table rampTable()
    {
        PteParams::Table t;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = (float) i / 1023.0f;
        return t;
    }
}

TEST (PteParams, IdsAndSyncThreshold)
{
    PteParams p;
    p.buildParameterIds (0);
    EXPECT_EQ (p.getParameterIds(), juce::StringArray ({ "mod1_ptenv_frate", "mod1_ptenv_srate", "mod1_ptenv_sync" }));
    p.handleParameter ("mod1_ptenv_sync", 0.5f);
    EXPECT_FALSE (p.sync.load());   // on above 0.5 only
    p.handleParameter ("mod1_ptenv_sync", 0.6f);
    EXPECT_TRUE (p.sync.load());
    p.handleParameter ("mod1_ptenv_srate", 3.0f);
    EXPECT_EQ (p.syncRate.load(), 3.0f);
}

TEST (PteParams, EmptyTableText)
{
    const auto empty = PteParams::emptyTableText();
    EXPECT_EQ (empty.length(), 5 + 5462);
    EXPECT_TRUE (empty.startsWith ("4096."));
    EXPECT_TRUE (empty.substring (5).containsOnly ("."));
    EXPECT_EQ (empty, textOf (std::vector<float> (1024, 0.0f)));

    PteParams fresh;
    EXPECT_EQ (fresh.getTableText(), empty);   // a block that never received a table
}

TEST (PteParams, TextRoundTripAndSanitising)
{
    PteParams a, b;
    a.setTable (rampTable());
    EXPECT_TRUE (b.setTableText (a.getTableText()));
    for (size_t i = 0; i < 1024; ++i)
        ASSERT_EQ (b.getStateTable()[i], (float) i / 1023.0f) << i;

    std::vector<float> raw (1024, 0.5f);
    raw[0] = std::numeric_limits<float>::quiet_NaN();
    raw[1] = -0.5f;
    raw[2] = 2.0f;
    raw[3] = std::numeric_limits<float>::infinity();
    raw[4] = 0.25f;
    PteParams c;
    ASSERT_TRUE (c.setTableText (textOf (raw)));
    const float expected[] = { 0.0f, 0.0f, 1.0f, 0.0f, 0.25f, 0.5f };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (c.getStateTable()[i], expected[i]) << i;
}

TEST (PteParams, TextThatIsNotExactlyATableIsIgnored)
{
    const auto valid = textOf (std::vector<float> (1024, 0.75f));
    const juce::String rejected[] = {
        "",
        "4096.",
        "4096",
        valid.dropLastCharacters (1),                                  // 4095 bytes and a bit
        valid + "A",                                                   // a character too many
        valid.replaceSection (100, 1, "!"),                            // outside the encoding
        valid.replaceSection (0, 4, "4095"),
        "999999999999." + valid.substring (5),                         // a huge byte count
        "-4096." + valid.substring (5),
        textOf (std::vector<float> (1023, 0.75f)),
        textOf (std::vector<float> (1025, 0.75f)),
        " " + valid,
    };

    for (const auto& text : rejected)
    {
        PteParams p;
        p.setTable (rampTable());
        PteParams::Table taken {};
        ASSERT_TRUE (p.takeNewTable (taken));
        EXPECT_FALSE (p.setTableText (text)) << text.substring (0, 20);
        EXPECT_EQ (p.getStateTable()[1023], 1.0f);
        EXPECT_FALSE (p.hasNewTable());
    }
}

TEST (PteParams, HandOverNeverTearsATable)
{
    PteParams p;
    PteParams::Table ones, halves;
    ones.fill (1.0f);
    halves.fill (0.5f);

    std::atomic<bool> done { false };
    std::thread writer ([&]
    {
        for (int i = 0; i < 3000; ++i)
            p.setTable (i % 2 == 0 ? ones : halves);
        done.store (true);
    });

    PteParams::Table taken {};
    int takes = 0;
    while (! done.load() || p.hasNewTable())
    {
        if (p.takeNewTable (taken))
        {
            ++takes;
            const float first = taken[0];
            ASSERT_TRUE (first == 1.0f || first == 0.5f);
            for (float v : taken)
                ASSERT_EQ (v, first);
        }
    }
    writer.join();
    EXPECT_GT (takes, 0);
    EXPECT_EQ (taken[0], 0.5f);   // the last table written arrives
}

namespace
{
    struct PteRig
    {
        PteParams params;
        std::unique_ptr<QvMod_PteEngine> engine;
        Buffer out { 1, 256 };

        PteRig()
        {
            params.buildParameterIds (0);
            engine = std::make_unique<QvMod_PteEngine> (&params, 0);
            engine->prepare (spec (48000.0, 256));
        }
    };
}

TEST (QvMod_PteEngine, ReadsTheTableAtThePhase)
{
    PteRig rig;
    EXPECT_NEAR (rig.engine->computeRateHz(), 0.01f * std::sqrt (1000.0f), 1e-5f);   // free rate 0.5: 0.316 Hz
    rig.params.handleParameter ("mod1_ptenv_frate", 1.0f);                              // 10 Hz
    rig.params.setTable (rampTable());

    render (*rig.engine, rig.out.block, 256);
    EXPECT_EQ (rig.engine->getWorkingTable()[1024], 0.0f);   // the wrap-around copy of the first value
    for (size_t i = 0; i < 256; ++i)
        EXPECT_NEAR (rig.out[0][i], (float) i * 10.0f / 48000.0f, 2e-6f) << i;
    EXPECT_NEAR (rig.params.display.load(), 256.0 * 10.0 / 48000.0, 2e-5);

    // A table arrives at the next rendered block.
    PteParams::Table flat;
    flat.fill (0.25f);
    rig.params.setTable (flat);
    EXPECT_EQ (rig.engine->getWorkingTable()[5], 5.0f / 1023.0f);
    render (*rig.engine, rig.out.block, 16);
    EXPECT_EQ (rig.out[0][3], 0.25f);
}

TEST (QvMod_PteEngine, SyncedRateCountsDownTheTempoSyncSteps)
{
    struct Case { float step, hz; };
    for (const auto& c : { Case { 12.0f, 2.0f }, Case { 0.0f, 32.0f }, Case { 26.0f, 1.0f / 32.0f } })
    {
        PteRig rig;
        rig.engine->setBpm (120.0f);
        rig.params.handleParameter ("mod1_ptenv_sync", 1.0f);
        rig.params.handleParameter ("mod1_ptenv_srate", c.step);
        render (*rig.engine, rig.out.block, 16);
        EXPECT_NEAR (rig.engine->getCore().rate.getTargetValue(), c.hz, c.hz * 1e-5f) << c.step;
    }

    struct Tempo { float given, used; };
    for (const auto& t : { Tempo { 0.0f, 120.0f }, Tempo { 5.0f, 10.0f }, Tempo { 140.0f, 140.0f } })
    {
        PteRig rig;
        rig.engine->setBpm (t.given);
        EXPECT_EQ (rig.engine->getCore().bpm, t.used) << t.given;
    }
}
