#include "ParamTestSupport.h"

namespace
{
    struct Holder
    {
        juce::String name;
        std::function<bool (const juce::String&)> holds;
    };

    template <typename Block>
    Holder blockHolder (const juce::String& name, Block& block)
    {
        return { name, [&block] (const juce::String& id) { return block.getParameterIds().contains (id); } };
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
        holders.push_back (blockHolder ("macros", p.getMacroValues()));
        auto& engine = p.getMainEngine();
        holders.push_back (blockHolder ("eq", engine.getEqParams()));
        holders.push_back (blockHolder ("amp", engine.getAmpParams()));
        holders.push_back (blockHolder ("master", engine.getMasterParams()));
        holders.push_back (blockHolder ("ducker", engine.getDuckerParams()));
        return holders;
    }
}

// Enabled once the equaliser, amp/pan, master and ducker blocks bind their IDs.
TEST (ParamRouting, EveryHostParameterLandsInExactlyOneHolder)
{
    qvtest::ParamProcessor processor;
    const auto holders = holdersOf (processor);
    const auto& table = processor.getParamDefTable();

    // Read by nobody in this edition: the dummy mix and the randomiser's ranges, which only the
    // randomiser reads back from the parameters themselves.
    const juce::StringArray unread { "delaymix", "rnd_range_all", "rnd_range_dl", "rnd_range_amp", "rnd_range_eq" };

    for (int i = 0; i < table.size(); ++i)
    {
        const auto& id = table.getId (i);
        juce::StringArray landed;
        for (const auto& h : holders)
            if (h.holds (id))
                landed.add (h.name);

        // The two switches the processor and the engine keep as flags rather than block fields.
        auto& engine = processor.getMainEngine();
        const bool bypassBefore = processor.isBypassed(), limiterBefore = engine.isLimiterOn();
        processor.setParameterByIndex (1.0f, i);
        if (processor.isBypassed() != bypassBefore) landed.add ("bypass flag");
        if (engine.isLimiterOn() != limiterBefore) landed.add ("limiter switch");
        processor.setParameterByIndex (table.getDefault (i), i);

        EXPECT_EQ (landed.size(), unread.contains (id) ? 0 : 1) << id << " lands in: " << landed.joinIntoString (", ");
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
