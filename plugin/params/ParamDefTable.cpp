#include "ParamDefTable.h"

namespace
{
    /** One row is either a parameter or the four modulation slots of a parameter, which expand to
        T_modsrc1, T_modsrc2, T_moddep1, T_moddep2 named "<prefix> ModS1" ... "<prefix> ModD2". */
    struct Row
    {
        bool slots;
        const char* id;      // for slots: the target's ID
        const char* name;    // for slots: the slot name prefix
        float start, end, step, def;
    };

    constexpr Row knob (const char* id, const char* name, float def)       { return { false, id, name, 0.0f, 1.0f, 0.0f, def }; }
    constexpr Row toggle (const char* id, const char* name)                 { return { false, id, name, 0.0f, 1.0f, 1.0f, 0.0f }; }
    constexpr Row choice (const char* id, const char* name, float last, float def) { return { false, id, name, 0.0f, last, 1.0f, def }; }
    constexpr Row slots (const char* target, const char* prefix)            { return { true, target, prefix, 0.0f, 0.0f, 0.0f, 0.0f }; }

    // Host order. The slots of the two delay times follow their sync switches and those of the
    // feedback follow its inversion switch; the equaliser's six bands come before all their slots.
    constexpr Row rows[] = {
        choice ("delaymode", "Delay Mode", 5.0f, 0.0f),
        knob ("delaymix", "Dummy01", 0.5f),
        knob ("simpl_timel", "Delay Time1", 0.5f),
        toggle ("simpl_timel_sync", "Delay Time1 Sync"),
        slots ("simpl_timel", "Delay TimeL"),
        knob ("simpl_timer", "Delay Time2", 0.5f),
        toggle ("simpl_timer_sync", "Delay Time2 Sync"),
        slots ("simpl_timer", "Delay TimeR"),
        knob ("simpl_offst", "Delay Offset", 0.5f),
        slots ("simpl_offst", "Delay Offset"),
        choice ("simpl_timerng", "Delay Time Range", 2.0f, 1.0f),
        toggle ("simpl_pingpong", "Delay PingPong"),
        toggle ("simpl_unlink", "Delay Unlink"),
        knob ("simpl_fb", "Delay FB", 0.5f),
        toggle ("simpl_fbinv", "Delay FB Inv"),
        slots ("simpl_fb", "Delay FB"),
        knob ("simpl_xfb", "Delay XFB", 0.0f),
        slots ("simpl_xfb", "Delay XFB"),
        knob ("simpl_hp", "Delay HP", 0.0f),
        slots ("simpl_hp", "Delay HP"),
        knob ("simpl_lp", "Delay LP", 1.0f),
        slots ("simpl_lp", "Delay LP"),

        knob ("amp_vol", "Amp Vol", 0.5f),
        slots ("amp_vol", "Amp Vol"),
        knob ("amp_pan", "Amp Pan", 0.5f),
        slots ("amp_pan", "Amp Pan"),

        toggle ("eq_onoff", "EQ On/Off"),
        knob ("eq_low_freq", "EQ Low Freq", 0.5f),
        knob ("eq_low_gain", "EQ Low Gain", 0.5f),
        knob ("eq_mid_freq", "EQ Mid Freq", 0.5f),
        knob ("eq_mid_gain", "EQ Mid Gain", 0.5f),
        knob ("eq_high_freq", "EQ High Freq", 0.5f),
        knob ("eq_high_gain", "EQ High Gain", 0.5f),
        slots ("eq_low_freq", "EQ Low Freq"),
        slots ("eq_low_gain", "EQ Low Gain"),
        slots ("eq_mid_freq", "EQ Mid Freq"),
        slots ("eq_mid_gain", "EQ Mid Gain"),
        slots ("eq_high_freq", "EQ High Freq"),
        slots ("eq_high_gain", "EQ High Gain"),

        toggle ("ducker_onoff", "Ducker On/Off"),
        toggle ("ducker_sc", "Ducker Side-Chain"),
        knob ("ducker_sens", "Ducker Sens", 0.5f),
        slots ("ducker_sens", "Ducker Sens"),
        knob ("ducker_atk", "Ducker Atk", 0.5f),
        slots ("ducker_atk", "Ducker Atk"),
        knob ("ducker_rel", "Ducker Rel", 0.5f),
        slots ("ducker_rel", "Ducker Rel"),

        knob ("master_in", "Master Input", 0.5f),
        slots ("master_in", "Master In"),
        knob ("master_mix", "Master Mix", 0.5f),
        slots ("master_mix", "Master Mix"),
        knob ("master_out", "Master Output", 0.5f),
        slots ("master_out", "Master Out"),
        toggle ("master_lim", "Master Limit"),
        toggle ("master_byp", "Master Bypass"),

        knob ("rnd_range_all", "Rnd Range All", 1.0f),
        knob ("rnd_range_dl", "Rnd Range Delay", 1.0f),
        knob ("rnd_range_amp", "Rnd Range Amp", 1.0f),
        knob ("rnd_range_eq", "Rnd Range EQ", 1.0f),
    };
}

void ParamDefTable::build()
{
    ids.clearQuick();
    names.clearQuick();
    ranges.clear();
    defaults.clear();
    nonAutomatable.clearQuick();

    auto add = [this] (const juce::String& id, const juce::String& name, float start, float end, float step, float def)
    {
        jassert (! ids.contains (id));
        ids.add (id);
        names.add (name);
        ranges.emplace_back (start, end, step);
        defaults.push_back (def);
    };

    for (const auto& row : rows)
    {
        if (! row.slots)
        {
            add (row.id, row.name, row.start, row.end, row.step, row.def);
            continue;
        }

        const juce::String target (row.id), prefix (row.name);
        add (target + "_modsrc1", prefix + " ModS1", 0.0f, 8.0f, 1.0f, 0.0f);
        add (target + "_modsrc2", prefix + " ModS2", 0.0f, 8.0f, 1.0f, 0.0f);
        add (target + "_moddep1", prefix + " ModD1", -1.0f, 1.0f, 0.0f, 0.0f);
        add (target + "_moddep2", prefix + " ModD2", -1.0f, 1.0f, 0.0f, 0.0f);
    }

    jassert (ids.size() == ParamIndex::count);
}
