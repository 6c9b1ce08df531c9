#include "ParamTestSupport.h"
#include <optional>

namespace
{
    struct Holder
    {
        juce::String name;
        std::function<bool (const juce::String&)> holds;
        std::function<std::optional<float> (const juce::String&)> read;   // the value it keeps for an ID
    };

    template <typename Block>
    Holder blockHolder (const juce::String& name, Block& block)
    {
        return { name,
                 [&block] (const juce::String& id) { return block.getParameterIds().contains (id); },
                 [&block] (const juce::String& id) { return block.getStoredValue (id); } };
    }

    /** A switch kept as a flag rather than a block field, answering for the one ID that sets it. */
    Holder flagHolder (const juce::String& name, const juce::String& flagId, std::function<bool()> flag)
    {
        return { name,
                 [flagId] (const juce::String& id) { return id == flagId; },
                 [flag] (const juce::String&) { return std::optional<float> (flag() ? 1.0f : 0.0f); } };
    }

    /** Every place a parameter value can land, in the listener's order. */
    std::vector<Holder> holdersOf (QvtesselAudioProcessor& p)
    {
        std::vector<Holder> holders { blockHolder ("delay", p.getDelayParams()) };
        for (int unit = 0; unit < 4; ++unit)
        {
            const juce::String u (unit + 1);
            holders.push_back (blockHolder ("lfo" + u, p.getLfoParams (unit)));
            holders.push_back (blockHolder ("env" + u, p.getEnvParams (unit)));
            holders.push_back (blockHolder ("steplfo" + u, p.getStepLfoParams (unit)));
            holders.push_back (blockHolder ("pte" + u, p.getPteParams (unit)));
            holders.push_back (blockHolder ("sah" + u, p.getSahParams (unit)));
        }

        auto& macros = p.getMacroValues();
        holders.push_back ({ "macros",
                             [&macros] (const juce::String& id) { return macros.getParameterIds().contains (id); },
                             [&macros] (const juce::String& id)
                             {
                                 const int index = macros.getParameterIds().indexOf (id);
                                 return index < 0 ? std::optional<float>() : std::optional<float> (macros.values[(size_t) index].load());
                             } });

        auto& engine = p.getMainEngine();
        holders.push_back (blockHolder ("eq", engine.getEqParams()));
        holders.push_back (blockHolder ("amp", engine.getAmpParams()));
        holders.push_back (blockHolder ("master", engine.getMasterParams()));
        holders.push_back (blockHolder ("ducker", engine.getDuckerParams()));
        holders.push_back (flagHolder ("limiter switch", "master_lim", [&engine] { return engine.isLimiterOn(); }));
        return holders;
    }

    std::vector<std::optional<float>> readAll (const std::vector<Holder>& holders, const juce::String& id)
    {
        std::vector<std::optional<float>> values;
        for (const auto& h : holders)
            values.push_back (h.read (id));
        return values;
    }
}

TEST (ParamRouting, EveryHostParameterLandsInTheHolderThatKeepsIt)
{
    // Every parameter of the definition table is set as a host sets it, first at its default, then at a
    // value away from it, each taken by a block: the holder that keeps the ID must show the change, and
    // nothing else may move.
    qvtest::ParamProcessor processor;
    const auto holders = holdersOf (processor);
    const auto& table = processor.getParamDefTable();
    ASSERT_EQ (table.size(), 122);

    // Held by no block: the dummy mix, read by nobody in this edition, the randomiser's ranges, which
    // only the randomiser reads back from the parameters themselves, and the bypass, which the blocks
    // read from its parameter.
    const juce::StringArray unread { "delaymix", "rnd_range_all", "rnd_range_dl", "rnd_range_amp", "rnd_range_eq",
                                     "master_byp" };

    for (int i = 0; i < table.size(); ++i)
    {
        const auto& id = table.getId (i);
        SCOPED_TRACE (id);

        juce::StringArray keepers;
        for (const auto& h : holders)
            if (h.holds (id))
                keepers.add (h.name);
        ASSERT_EQ (keepers.size(), unread.contains (id) ? 0 : 1) << keepers.joinIntoString (", ");

        const auto set = [&processor, i] (float value)
        {
            processor.setParameterByIndex (value, i);
            qvtest::takeChanges (processor);
        };
        set (table.getDefault (i));
        const auto before = readAll (holders, id);
        set (qvtest::nonDefaultValue (table, i));
        const auto after = readAll (holders, id);
        set (table.getDefault (i));

        juce::StringArray moved;
        for (size_t h = 0; h < holders.size(); ++h)
            if (before[h] != after[h])
                moved.add (holders[h].name);
        EXPECT_EQ (moved, keepers);
    }
}

TEST (ParamRouting, ProcessorSideHoldersOfTheDelayAndEqualiserIds)
{
    qvtest::ParamProcessor processor;
    const auto holders = holdersOf (processor);

    // A delay ID stops at the first holder; an equaliser ID passes every processor-side holder.
    for (const auto& h : holders)
    {
        EXPECT_EQ (h.holds ("simpl_fb"), h.name == "delay") << h.name;
        if (h.name != "eq")
            EXPECT_FALSE (h.holds ("eq_low_gain")) << h.name;
    }
}
