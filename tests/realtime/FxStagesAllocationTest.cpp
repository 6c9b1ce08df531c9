// The amp/pan, equaliser, ducker and limiter stages allocate nothing while they process, also while
// their parameters move (coefficients remade, ramps restarted, the switches flipped).
#include "AllocationCounter.h"
#include "engine/amp/QvAmpEngine.h"
#include "engine/eq/Qv3BandEQ.h"
#include "engine/limiter/QvLimiter.h"
#include "engine/master/QvDucker_Engine.h"
#include <gtest/gtest.h>

TEST (RealTime, EffectStagesAllocateNothing)
{
    const juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
    AmpParams ampParams;
    EqParams eqParams;
    DuckerParams duckerParams;
    ampParams.buildParameterIds();
    eqParams.buildParameterIds();
    duckerParams.buildParameterIds();

    QvAmpEngine amp (&ampParams);
    Qv3BandEQ eq (&eqParams);
    QvDucker_Engine ducker (&duckerParams);
    QvLimiter limiter;
    amp.prepare (spec);
    eq.prepare (spec);
    ducker.prepare (spec);
    limiter.prepare (spec);
    limiter.setAttackTime (0.001f);
    limiter.setCeilingDb (-0.1f);

    juce::AudioBuffer<float> main (2, 512), dry (2, 512), side (1, 512);
    const juce::StringArray moving { "amp_vol", "amp_pan", "eq_low_freq", "eq_low_gain", "eq_mid_freq", "eq_mid_gain",
                                     "eq_high_freq", "eq_high_gain", "ducker_sens", "ducker_atk", "ducker_rel" };
    const juce::StringArray switches { "eq_onoff", "ducker_onoff", "ducker_sc" };

    for (int block = 0; block < 400; ++block)
    {
        const float x = 0.5f + 0.45f * std::sin ((float) block * 0.1f);
        for (auto& id : moving)
        {
            ampParams.handleParameter (id, x);
            eqParams.handleParameter (id, x);
            duckerParams.handleParameter (id, x);
        }
        for (int i = 0; i < switches.size(); ++i)
        {
            const float on = ((block / (37 + 11 * i)) % 2) == 0 ? 1.0f : 0.0f;
            eqParams.handleParameter (switches[i], on);
            duckerParams.handleParameter (switches[i], on);
        }

        const int n = 1 + (block * 97) % 512;
        for (int i = 0; i < n; ++i)
        {
            main.setSample (0, i, 1.5f * std::sin ((float) (block * 512 + i) * 0.02f));
            main.setSample (1, i, main.getSample (0, i) * 0.7f);
            dry.setSample (0, i, main.getSample (1, i));
            dry.setSample (1, i, main.getSample (0, i));
            side.setSample (0, i, main.getSample (0, i) * 0.1f);
        }

        juce::dsp::AudioBlock<float> mainBlock (main), dryBlock (dry), sideBlock (side);
        auto wet = mainBlock.getSubBlock (0, (size_t) n);
        auto dryPart = dryBlock.getSubBlock (0, (size_t) n);
        auto sidePart = sideBlock.getSubBlock (0, (size_t) n);
        const juce::dsp::ProcessContextReplacing<float> context (wet);

        qvtest::AllocationScope scope;
        amp.process (context);
        eq.process (context);
        ducker.processDucking (wet, dryPart, sidePart);
        limiter.process (context);
        ASSERT_EQ (scope.count(), 0u) << "block " << block;
    }
}
