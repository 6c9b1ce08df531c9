/*
 * Pins the parameter table that build creates: 122 entries addressed by index, each with an ID, a
 * name, a range and a default. One test checks full rows at chosen indices and another checks each
 * ID and name in order. The other two work out from an entry's ID what its values and position
 * must be, so they also reach entries without a full row. The index itself is checked throughout,
 * so inserting or moving an entry shifts the ones after it and the tests have to change together.
 */
#include "plugin/params/ParamDefTable.h"
#include <gtest/gtest.h>
#include <map>

namespace
{
    // googletest creates a new fixture object for each test and runs SetUp before its body, so
    // each test has its own freshly built table.
    struct BuiltTable : ::testing::Test
    {
        void SetUp() override { table.build(); }
        ParamDefTable table;

        // True for the modulation slots, which are recognised by their ID alone. It is used to
        // check that the target of a slot is an ordinary entry and not another slot.
        bool isSlot (int i) const { return table.getId (i).contains ("_modsrc") || table.getId (i).contains ("_moddep"); }
    };
}

TEST_F (BuiltTable, RowsAtSectionEdgesAndSpecialDefaults)
{
    // A step of 0 means a continuous range, as in juce::NormalisableRange, where an interval of 0
    // turns snapping off.
    struct Row { int index; const char* id; const char* name; float start, end, step, def; };
    // Besides the section edges, the rows cover entries that break a pattern. "simpl_timerng" is
    // stepped but defaults to 1, and "simpl_xfb", "simpl_hp" and "simpl_lp" are continuous but do
    // not default to 0.5. Names cannot be derived from IDs either: "delaymix" is called "Dummy01",
    // and "simpl_timel" is "Delay Time1" while its slots say "Delay TimeL".
    const Row rows[] = {
        { 0, "delaymode", "Delay Mode", 0, 5, 1, 0 },
        { 1, "delaymix", "Dummy01", 0, 1, 0, 0.5f },
        { 2, "simpl_timel", "Delay Time1", 0, 1, 0, 0.5f },
        { 3, "simpl_timel_sync", "Delay Time1 Sync", 0, 1, 1, 0 },
        { 4, "simpl_timel_modsrc1", "Delay TimeL ModS1", 0, 8, 1, 0 },
        { 7, "simpl_timel_moddep2", "Delay TimeL ModD2", -1, 1, 0, 0 },
        { 13, "simpl_timer_moddep2", "Delay TimeR ModD2", -1, 1, 0, 0 },
        { 19, "simpl_timerng", "Delay Time Range", 0, 2, 1, 1 },
        { 22, "simpl_fb", "Delay FB", 0, 1, 0, 0.5f },
        { 23, "simpl_fbinv", "Delay FB Inv", 0, 1, 1, 0 },
        { 24, "simpl_fb_modsrc1", "Delay FB ModS1", 0, 8, 1, 0 },
        { 28, "simpl_xfb", "Delay XFB", 0, 1, 0, 0 },
        { 33, "simpl_hp", "Delay HP", 0, 1, 0, 0 },
        { 38, "simpl_lp", "Delay LP", 0, 1, 0, 1 },
        { 42, "simpl_lp_moddep2", "Delay LP ModD2", -1, 1, 0, 0 },
        { 43, "amp_vol", "Amp Vol", 0, 1, 0, 0.5f },
        { 48, "amp_pan", "Amp Pan", 0, 1, 0, 0.5f },
        { 52, "amp_pan_moddep2", "Amp Pan ModD2", -1, 1, 0, 0 },
        { 53, "eq_onoff", "EQ On/Off", 0, 1, 1, 0 },
        { 59, "eq_high_gain", "EQ High Gain", 0, 1, 0, 0.5f },
        { 60, "eq_low_freq_modsrc1", "EQ Low Freq ModS1", 0, 8, 1, 0 },
        { 64, "eq_low_gain_modsrc1", "EQ Low Gain ModS1", 0, 8, 1, 0 },
        { 83, "eq_high_gain_moddep2", "EQ High Gain ModD2", -1, 1, 0, 0 },
        { 84, "ducker_onoff", "Ducker On/Off", 0, 1, 1, 0 },
        { 85, "ducker_sc", "Ducker Side-Chain", 0, 1, 1, 0 },
        { 100, "ducker_rel_moddep2", "Ducker Rel ModD2", -1, 1, 0, 0 },
        { 101, "master_in", "Master Input", 0, 1, 0, 0.5f },
        { 102, "master_in_modsrc1", "Master In ModS1", 0, 8, 1, 0 },
        { 111, "master_out", "Master Output", 0, 1, 0, 0.5f },
        { 116, "master_lim", "Master Limit", 0, 1, 1, 0 },
        { 117, "master_byp", "Master Bypass", 0, 1, 1, 0 },
        { 118, "rnd_range_all", "Rnd Range All", 0, 1, 0, 1 },
        { 119, "rnd_range_dl", "Rnd Range Delay", 0, 1, 0, 1 },
        { 120, "rnd_range_amp", "Rnd Range Amp", 0, 1, 0, 1 },
        { 121, "rnd_range_eq", "Rnd Range EQ", 0, 1, 0, 1 },
    };

    // The rows reach up to index 121, so a table of another size ends the test here, before the
    // loop reads any entry.
    ASSERT_EQ (table.size(), 122);
    for (const auto& r : rows)
    {
        // Adds the index to each failure message of this pass, since the checks below do not name
        // their row.
        SCOPED_TRACE (r.index);
        EXPECT_EQ (table.getId (r.index), r.id);
        EXPECT_EQ (table.getName (r.index), r.name);
        EXPECT_EQ (table.getLabel (r.index), r.name);
        const auto range = table.getRange (r.index);
        // Exact comparison works here because the limits and defaults in the rows, such as -1, 0.5
        // and 8, have exact float values.
        EXPECT_EQ (range.start, r.start);
        EXPECT_EQ (range.end, r.end);
        EXPECT_EQ (range.interval, r.step);
        EXPECT_EQ (table.getDefault (r.index), r.def);
        // The lookup by ID has to lead back to the same index, so it is checked as the inverse of
        // getId.
        EXPECT_EQ (table.indexOf (r.id), r.index);
    }
}

TEST_F (BuiltTable, EveryIdAndNameExactly)
{
    // All 122 entries in index order: the slot prefixes are not always the target's own name.
    const std::pair<const char*, const char*> entries[] = {
        { "delaymode", "Delay Mode" }, { "delaymix", "Dummy01" }, { "simpl_timel", "Delay Time1" },
        { "simpl_timel_sync", "Delay Time1 Sync" }, { "simpl_timel_modsrc1", "Delay TimeL ModS1" },
        { "simpl_timel_modsrc2", "Delay TimeL ModS2" }, { "simpl_timel_moddep1", "Delay TimeL ModD1" },
        { "simpl_timel_moddep2", "Delay TimeL ModD2" }, { "simpl_timer", "Delay Time2" },
        { "simpl_timer_sync", "Delay Time2 Sync" }, { "simpl_timer_modsrc1", "Delay TimeR ModS1" },
        { "simpl_timer_modsrc2", "Delay TimeR ModS2" }, { "simpl_timer_moddep1", "Delay TimeR ModD1" },
        { "simpl_timer_moddep2", "Delay TimeR ModD2" }, { "simpl_offst", "Delay Offset" },
        { "simpl_offst_modsrc1", "Delay Offset ModS1" }, { "simpl_offst_modsrc2", "Delay Offset ModS2" },
        { "simpl_offst_moddep1", "Delay Offset ModD1" }, { "simpl_offst_moddep2", "Delay Offset ModD2" },
        { "simpl_timerng", "Delay Time Range" }, { "simpl_pingpong", "Delay PingPong" },
        { "simpl_unlink", "Delay Unlink" }, { "simpl_fb", "Delay FB" }, { "simpl_fbinv", "Delay FB Inv" },
        { "simpl_fb_modsrc1", "Delay FB ModS1" }, { "simpl_fb_modsrc2", "Delay FB ModS2" },
        { "simpl_fb_moddep1", "Delay FB ModD1" }, { "simpl_fb_moddep2", "Delay FB ModD2" },
        { "simpl_xfb", "Delay XFB" }, { "simpl_xfb_modsrc1", "Delay XFB ModS1" },
        { "simpl_xfb_modsrc2", "Delay XFB ModS2" }, { "simpl_xfb_moddep1", "Delay XFB ModD1" },
        { "simpl_xfb_moddep2", "Delay XFB ModD2" }, { "simpl_hp", "Delay HP" },
        { "simpl_hp_modsrc1", "Delay HP ModS1" }, { "simpl_hp_modsrc2", "Delay HP ModS2" },
        { "simpl_hp_moddep1", "Delay HP ModD1" }, { "simpl_hp_moddep2", "Delay HP ModD2" },
        { "simpl_lp", "Delay LP" }, { "simpl_lp_modsrc1", "Delay LP ModS1" },
        { "simpl_lp_modsrc2", "Delay LP ModS2" }, { "simpl_lp_moddep1", "Delay LP ModD1" },
        { "simpl_lp_moddep2", "Delay LP ModD2" }, { "amp_vol", "Amp Vol" }, { "amp_vol_modsrc1", "Amp Vol ModS1" },
        { "amp_vol_modsrc2", "Amp Vol ModS2" }, { "amp_vol_moddep1", "Amp Vol ModD1" },
        { "amp_vol_moddep2", "Amp Vol ModD2" }, { "amp_pan", "Amp Pan" }, { "amp_pan_modsrc1", "Amp Pan ModS1" },
        { "amp_pan_modsrc2", "Amp Pan ModS2" }, { "amp_pan_moddep1", "Amp Pan ModD1" },
        { "amp_pan_moddep2", "Amp Pan ModD2" }, { "eq_onoff", "EQ On/Off" }, { "eq_low_freq", "EQ Low Freq" },
        { "eq_low_gain", "EQ Low Gain" }, { "eq_mid_freq", "EQ Mid Freq" }, { "eq_mid_gain", "EQ Mid Gain" },
        { "eq_high_freq", "EQ High Freq" }, { "eq_high_gain", "EQ High Gain" },
        { "eq_low_freq_modsrc1", "EQ Low Freq ModS1" }, { "eq_low_freq_modsrc2", "EQ Low Freq ModS2" },
        { "eq_low_freq_moddep1", "EQ Low Freq ModD1" }, { "eq_low_freq_moddep2", "EQ Low Freq ModD2" },
        { "eq_low_gain_modsrc1", "EQ Low Gain ModS1" }, { "eq_low_gain_modsrc2", "EQ Low Gain ModS2" },
        { "eq_low_gain_moddep1", "EQ Low Gain ModD1" }, { "eq_low_gain_moddep2", "EQ Low Gain ModD2" },
        { "eq_mid_freq_modsrc1", "EQ Mid Freq ModS1" }, { "eq_mid_freq_modsrc2", "EQ Mid Freq ModS2" },
        { "eq_mid_freq_moddep1", "EQ Mid Freq ModD1" }, { "eq_mid_freq_moddep2", "EQ Mid Freq ModD2" },
        { "eq_mid_gain_modsrc1", "EQ Mid Gain ModS1" }, { "eq_mid_gain_modsrc2", "EQ Mid Gain ModS2" },
        { "eq_mid_gain_moddep1", "EQ Mid Gain ModD1" }, { "eq_mid_gain_moddep2", "EQ Mid Gain ModD2" },
        { "eq_high_freq_modsrc1", "EQ High Freq ModS1" }, { "eq_high_freq_modsrc2", "EQ High Freq ModS2" },
        { "eq_high_freq_moddep1", "EQ High Freq ModD1" }, { "eq_high_freq_moddep2", "EQ High Freq ModD2" },
        { "eq_high_gain_modsrc1", "EQ High Gain ModS1" }, { "eq_high_gain_modsrc2", "EQ High Gain ModS2" },
        { "eq_high_gain_moddep1", "EQ High Gain ModD1" }, { "eq_high_gain_moddep2", "EQ High Gain ModD2" },
        { "ducker_onoff", "Ducker On/Off" }, { "ducker_sc", "Ducker Side-Chain" }, { "ducker_sens", "Ducker Sens" },
        { "ducker_sens_modsrc1", "Ducker Sens ModS1" }, { "ducker_sens_modsrc2", "Ducker Sens ModS2" },
        { "ducker_sens_moddep1", "Ducker Sens ModD1" }, { "ducker_sens_moddep2", "Ducker Sens ModD2" },
        { "ducker_atk", "Ducker Atk" }, { "ducker_atk_modsrc1", "Ducker Atk ModS1" },
        { "ducker_atk_modsrc2", "Ducker Atk ModS2" }, { "ducker_atk_moddep1", "Ducker Atk ModD1" },
        { "ducker_atk_moddep2", "Ducker Atk ModD2" }, { "ducker_rel", "Ducker Rel" },
        { "ducker_rel_modsrc1", "Ducker Rel ModS1" }, { "ducker_rel_modsrc2", "Ducker Rel ModS2" },
        { "ducker_rel_moddep1", "Ducker Rel ModD1" }, { "ducker_rel_moddep2", "Ducker Rel ModD2" },
        { "master_in", "Master Input" }, { "master_in_modsrc1", "Master In ModS1" },
        { "master_in_modsrc2", "Master In ModS2" }, { "master_in_moddep1", "Master In ModD1" },
        { "master_in_moddep2", "Master In ModD2" }, { "master_mix", "Master Mix" },
        { "master_mix_modsrc1", "Master Mix ModS1" }, { "master_mix_modsrc2", "Master Mix ModS2" },
        { "master_mix_moddep1", "Master Mix ModD1" }, { "master_mix_moddep2", "Master Mix ModD2" },
        { "master_out", "Master Output" }, { "master_out_modsrc1", "Master Out ModS1" },
        { "master_out_modsrc2", "Master Out ModS2" }, { "master_out_moddep1", "Master Out ModD1" },
        { "master_out_moddep2", "Master Out ModD2" }, { "master_lim", "Master Limit" },
        { "master_byp", "Master Bypass" }, { "rnd_range_all", "Rnd Range All" },
        { "rnd_range_dl", "Rnd Range Delay" }, { "rnd_range_amp", "Rnd Range Amp" },
        { "rnd_range_eq", "Rnd Range EQ" }
    };

    // The list and the table must have the same length, or the loop below would read past the end
    // of the shorter one.
    ASSERT_EQ (table.size(), (int) std::size (entries));
    // Comparing by position also catches two entries that have swapped places, which a mere search
    // for each ID would miss.
    for (int i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ (table.getId (i), entries[i].first) << i;
        EXPECT_EQ (table.getName (i), entries[i].second) << i;
    }
}

TEST_F (BuiltTable, EveryEntryFollowsTheLayoutRules)
{
    // Collects the IDs passed so far. One that is already in it is a duplicate, and a lookup by
    // that ID could then reach only one of the two entries.
    juce::StringArray seen;
    for (int i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE (table.getId (i));
        const auto id = table.getId (i);
        const auto range = table.getRange (i);

        EXPECT_FALSE (seen.contains (id));
        seen.add (id);
        EXPECT_EQ (table.getLabel (i), table.getName (i));
        EXPECT_TRUE (table.isAutomatable (i));
        // A skew of 1 keeps the mapping between normalised and real values linear.
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);

        // The two slot kinds have fixed ranges, whatever their target's range is. Other entries
        // have no range check here and only go through the default rule further down.
        if (id.contains ("_modsrc"))
        {
            // 0 to 8 in steps of 1 gives nine positions.
            EXPECT_EQ (range.start, 0.0f); EXPECT_EQ (range.end, 8.0f); EXPECT_EQ (range.interval, 1.0f);
            // The last character of the ID is the slot number: "simpl_fb_modsrc2" ends in 2, so
            // the name has to end in " ModS2".
            EXPECT_TRUE (table.getName (i).endsWith (" ModS" + id.getLastCharacters (1)));
        }
        else if (id.contains ("_moddep"))
        {
            // The range covers both signs without steps. Its negative start is also what the
            // default rule below uses to expect 0 for these entries.
            EXPECT_EQ (range.start, -1.0f); EXPECT_EQ (range.end, 1.0f); EXPECT_EQ (range.interval, 0.0f);
            EXPECT_TRUE (table.getName (i).endsWith (" ModD" + id.getLastCharacters (1)));
        }

        // Defaults by kind: every stepped entry starts at 0 but the time range, every other
        // continuous one at 0.5 but the few the table names.
        const std::map<juce::String, float> exceptions { { "simpl_timerng", 1.0f }, { "simpl_xfb", 0.0f }, { "simpl_hp", 0.0f },
                                                         { "simpl_lp", 1.0f }, { "rnd_range_all", 1.0f }, { "rnd_range_dl", 1.0f },
                                                         { "rnd_range_amp", 1.0f }, { "rnd_range_eq", 1.0f } };
        // The exceptions are looked up first, because the general rule would give them another
        // value: 0 for the stepped "simpl_timerng", and 0.5 for the continuous "simpl_lp".
        const auto exception = exceptions.find (id);
        // For the rest, "eq_onoff" has an interval of 1 and so expects 0, "amp_pan_moddep1" starts
        // at -1 and expects 0 too, and "amp_vol" has neither and expects 0.5.
        const float expected = exception != exceptions.end() ? exception->second
                             : (range.interval > 0.0f || range.start < 0.0f) ? 0.0f : 0.5f;
        EXPECT_EQ (table.getDefault (i), expected);
    }
}

TEST_F (BuiltTable, SlotsSitWhereTheirSectionPutsThem)
{
    // Each slot group is four entries in the order src1, src2, dep1, dep2 of one target; outside the
    // equaliser it follows its target directly or after the target's one switch.
    const std::map<juce::String, int> gapAfterTarget { { "simpl_timel", 1 }, { "simpl_timer", 1 }, { "simpl_fb", 1 } };
    // Counted so that the test cannot pass by finding no slot group at all.
    int groups = 0;
    for (int i = 0; i < table.size(); ++i)
    {
        const auto id = table.getId (i);
        // Only the first slot of a group starts a check; the other three are read relative to it.
        // The last group starts at 112, so i + 3 stays inside the table.
        if (! id.endsWith ("_modsrc1"))
            continue;
        SCOPED_TRACE (id);
        ++groups;
        // "_modsrc1" has 8 characters, so "simpl_fb_modsrc1" leaves "simpl_fb". This is the ID of
        // the target, which has to be an entry of its own.
        const auto target = id.dropLastCharacters (8);
        EXPECT_EQ (table.getId (i + 1), target + "_modsrc2");
        EXPECT_EQ (table.getId (i + 2), target + "_moddep1");
        EXPECT_EQ (table.getId (i + 3), target + "_moddep2");

        const int targetIndex = table.indexOf (target);
        // Ends the test if the target does not exist, before isSlot and the position rules use its
        // index.
        ASSERT_GE (targetIndex, 0);
        EXPECT_FALSE (isSlot (targetIndex));
        // The equaliser lists its six band entries first and their slots after them. "eq_low_gain"
        // is at 55, so its slots start at 60 + 4 * 1 = 64; "eq_high_gain" at 59 gives 80, and its
        // group ends at 83, the last index of the section.
        if (target.startsWith ("eq_"))
            EXPECT_EQ (i, 60 + 4 * (targetIndex - 54)); // bands 54..59, their slots from 60 in band order
        else
        {
            const auto gap = gapAfterTarget.find (target);
            // "simpl_timel" is at 2 with its sync switch at 3, so its slots start at 2 + 1 + 1 =
            // 4. "amp_vol" at 43 has no switch in between, so its slots start at 44.
            EXPECT_EQ (i, targetIndex + 1 + (gap != gapAfterTarget.end() ? gap->second : 0));
        }
    }
    // Seven targets in the delay section, two in the amp, six in the equaliser, three in the
    // ducker and three in the master section make 21. Their 84 slots leave 38 ordinary entries of
    // the 122.
    EXPECT_EQ (groups, 21);

    // Section edges.
    EXPECT_TRUE (table.getId (42).startsWith ("simpl_"));
    // Each section has to begin directly after the one before it: amp ends at 52 and the equaliser
    // starts at 53, which ends at 83 before the ducker at 84. An entry added to one section moves
    // these edges for all later ones.
    EXPECT_TRUE (table.getId (43).startsWith ("amp_") && table.getId (52).startsWith ("amp_"));
    EXPECT_TRUE (table.getId (53).startsWith ("eq_") && table.getId (83).startsWith ("eq_"));
    EXPECT_TRUE (table.getId (84).startsWith ("ducker_") && table.getId (100).startsWith ("ducker_"));
    // The master section ends at 117; the four "rnd_range_" entries from 118 to 121 close the
    // table and are covered by the full rows above.
    EXPECT_TRUE (table.getId (101).startsWith ("master_") && table.getId (117).startsWith ("master_"));
}
