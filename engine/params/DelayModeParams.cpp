#include "DelayModeParams.h"

namespace
{
    struct TargetDef { const char* id; int curve; };

    const TargetDef targetDefs[DelayModeParams::numTargets] = {
        { "simpl_timel", 3 }, { "simpl_timer", 3 }, { "simpl_offst", 2 }, { "simpl_fb", 1 },
        { "simpl_xfb", 1 }, { "simpl_hp", 1 }, { "simpl_lp", 1 }, { "groove_beat", 3 },
        { "groove_shuffle", 2 }, { "groove_acc", 1 }, { "dual_bal", 1 }, { "dual_fb", 1 },
        { "grain_tune", 1 }, { "grain_fine", 1 }, { "grain_grainlen", 3 }, { "grain_pitchrnd", 1 },
        { "grain_panrnd", 2 }, { "pm_timea", 3 }, { "pm_timeb", 3 }, { "pm_adjust", 1 },
        { "pm_vola", 1 }, { "pm_volb", 1 }, { "pm_pana", 1 }, { "pm_panb", 1 }
    };
}

DelayModeParams::DelayModeParams()
{
    for (int t = 0; t < numTargets; ++t)
    {
        targets[(size_t) t].id = targetDefs[t].id;
        targets[(size_t) t].depthCurve = targetDefs[t].curve;
    }
}

void DelayModeParams::buildParameterIds()
{
    clearParameterIds();
    auto& t = targets;

    bindFloat ("simpl_timel", timeL);
    bindBool ("simpl_timel_sync", syncL);
    bindFloat ("simpl_timer", timeR);
    bindBool ("simpl_timer_sync", syncR);
    bindFloat ("simpl_offst", offset);
    bindInt ("simpl_timerng", timeRange);
    bindBool ("simpl_pingpong", pingPong);
    bindBool ("simpl_unlink", unlink);
    bindFloat ("simpl_fb", feedback);
    bindFloat ("simpl_xfb", crossFeedback);
    bindFloat ("simpl_hp", highPass);
    bindFloat ("simpl_lp", lowPass);

    for (int i = 0; i < numSimpleTargets; ++i) { bindModSource (t[(size_t) i], 0); bindModSource (t[(size_t) i], 1); }
    for (int i = 0; i < numSimpleTargets; ++i) { bindModDepth (t[(size_t) i], 0); bindModDepth (t[(size_t) i], 1); }

    bindFloat ("groove_beat", grooveBeat);
    bindFloat ("groove_shuffle", grooveShuffle);
    bindFloat ("groove_acc", grooveAccent);
    for (int i = 7; i <= 9; ++i)
        bindModSlots (t[(size_t) i]);

    bindInt ("dual_timerng", dualTimeRange);
    bindFloat ("dual_bal", dualBalance);  bindModSlots (t[10]);
    bindFloat ("dual_fb", dualFeedback);  bindModSlots (t[11]);

    std::atomic<float>* grainFields[] = { &grainTune, &grainFine, &grainLength, &grainPitchRandom, &grainPanRandom };
    for (int i = 0; i < 5; ++i)
    {
        bindFloat (t[(size_t) (12 + i)].id, *grainFields[i]);
        bindModSlots (t[(size_t) (12 + i)]);
    }

    bindInt ("pm_timemul", pmTimeMultiplier);
    bindInt ("pm_timea", pmTimeA);  bindModSlots (t[17]);
    bindInt ("pm_timeb", pmTimeB);  bindModSlots (t[18]);
    std::atomic<float>* pmFields[] = { &pmAdjust, &pmVolumeA, &pmVolumeB, &pmPanA, &pmPanB };
    for (int i = 0; i < 5; ++i)
    {
        bindFloat (t[(size_t) (19 + i)].id, *pmFields[i]);
        bindModSlots (t[(size_t) (19 + i)]);
    }

    bindBool ("pm_hold", pmHold);
    bindBool ("pm_rev", pmReverse);
    bindInt ("pm_mode", pmMode, StoreRule::binary01);
    bindFloat ("simpl_fbinv", feedbackPolarity, StoreRule::flag01);
    bindInt ("delaymode", mode);

    for (auto& target : targets)
        target.clear();
    timeL.store (0.5f);
    timeR.store (0.5f);
    syncL.store (false);
    syncR.store (false);
}
