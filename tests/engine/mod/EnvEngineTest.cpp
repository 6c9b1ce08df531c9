#include "ModTestSupport.h"

using namespace modtest;

TEST (EnvParams, IdOrderAndStoreRules)
{
    EnvParams p;
    p.buildParameterIds (2);
    const char* suffixes[] = { "hp", "lp", "atk", "rel", "gain", "smth", "amp", "delay", "inv", "sc" };
    ASSERT_EQ (p.getParameterIds().size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (p.getParameterIds()[i], juce::String ("mod3_env_") + suffixes[i]);

    struct Case { const char* id; float value; std::function<float()> field; float expected; };
    const Case cases[] = {
        { "mod3_env_smth", 0.3f, [&] { return p.smoothing.load(); }, 0.3f },
        { "mod3_env_amp", 0.6f, [&] { return p.amount.load(); }, 0.6f },
        { "mod3_env_delay", 0.2f, [&] { return p.delay.load(); }, 0.2f },
        { "mod3_env_inv", 0.1f, [&] { return p.invert.load() ? 1.0f : 0.0f; }, 1.0f },   // on above 0
        { "mod3_env_sc", 0.0f, [&] { return p.sideChain.load() ? 1.0f : 0.0f; }, 0.0f },
        { "mod3_env_hp", 0.9f, [&] { return p.highPass.load(); }, 0.9f },
    };
    for (const auto& c : cases)
    {
        p.changed.store (false);
        EXPECT_TRUE (p.handleParameter (c.id, c.value));
        EXPECT_FLOAT_EQ (c.field(), c.expected) << c.id;
        EXPECT_TRUE (p.changed.load()) << c.id;
    }
    EXPECT_FALSE (p.handleParameter ("mod2_env_hp", 0.5f));
}

namespace
{
    struct EnvRig
    {
        EnvParams params;
        std::unique_ptr<QvMod2_EnvEngine> engine;
        Buffer out { 2, 480 }, input { 2, 480 }, side { 1, 480 };

        EnvRig()
        {
            params.buildParameterIds (0);
            engine = std::make_unique<QvMod2_EnvEngine> (&params, 0);
            engine->prepare (spec (48000.0, 480));
        }

        void set (const char* suffix, float value) { params.handleParameter (ModUnitParamBlock::unitId (0, suffix), value); }

        /** Renders blocks of a 1 kHz sine of the given amplitude on the main input or the side chain. */
        void run (int blocks, float mainLevel, float sideLevel = 0.0f)
        {
            for (int b = 0; b < blocks; ++b)
            {
                for (size_t i = 0; i < 480; ++i)
                {
                    const float s = (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) i / 48000.0);
                    input[0][i] = input[1][i] = s * mainLevel;
                    side[0][i] = s * sideLevel;
                }
                engine->renderBlock (out.block, input.block, side.block, 0.0f, false, -1, false, 480);
            }
        }
    };
}

TEST (QvMod2_EnvEngine, AttackAndReleaseTimesFromTheCurve)
{
    struct Case { float setting, attack, release; };
    const float c1 = QvMod2_EnvEngine::timeCurve (1.0f);
    const Case cases[] = { { 0.0f, 0.01f, 0.015f },
                           { 1.0f, c1 * 0.24f + 0.01f, c1 * 0.785f + 0.015f },
                           { 0.5f, (std::sqrt (20.0f) - 1.0f) / 19.0f * 0.24f + 0.01f, (std::sqrt (20.0f) - 1.0f) / 19.0f * 0.785f + 0.015f } };
    EXPECT_NEAR (QvMod2_EnvEngine::timeCurve (0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR (c1, 1.0f, 0.01f);   // the fast exponential is close to e^(ln 20) at 1

    for (const auto& c : cases)
    {
        EnvRig rig;
        rig.set ("_env_atk", c.setting);
        rig.set ("_env_rel", c.setting);
        rig.engine->updateParameters();
        EXPECT_NEAR (rig.engine->getFollower().getAttack(), c.attack, 1e-3f) << c.setting;
        EXPECT_NEAR (rig.engine->getFollower().getRelease(), c.release, 3e-3f) << c.setting;
        EXPECT_FALSE (rig.params.changed.load());
    }

    EnvelopeDetector d;
    d.setSampleRate (48000.0f);
    d.setTime (0.01f);
    EXPECT_NEAR (d.getCoefficient(), std::exp (-1.0f / 480.0f), 1e-7f);
}

TEST (QvMod2_EnvEngine, FilterDelayAndSmoothingMappings)
{
    EnvRig rig;
    EXPECT_NEAR (rig.engine->getHighPassCutoff(), 20.0f, 1e-3f);
    EXPECT_NEAR (rig.engine->getLowPassCutoff(), 15000.0f, 0.1f);   // min(15000, 0.409 x 48000), 200 Hz lower end

    rig.set ("_env_hp", 1.0f);
    rig.set ("_env_lp", 0.0f);
    rig.set ("_env_delay", 1.0f);
    rig.set ("_env_smth", 1.0f);
    for (int i = 0; i < 30; ++i)   // the ramps advance one step per block: 24 and 4 steps
        rig.engine->updateParameters();

    EXPECT_NEAR (rig.engine->getHighPassCutoff(), 1000.0f, 0.1f);
    EXPECT_NEAR (rig.engine->getLowPassCutoff(), 100.0f, 0.01f);
    EXPECT_EQ (rig.engine->getDelaySamples(), (int) (48000.0f * 0.499f) - 1);
    EXPECT_NEAR (rig.engine->getSmoothingG(), 0.999909978f, 1e-7f);

    struct Case { float delay; int samples; };
    for (const auto& c : { Case { 0.005f, 7 },    // 0.005^1.5 x 0.499 s = 8.47 samples, less one
                           Case { 0.001f, 0 } })  // under two samples: no delay
    {
        rig.set ("_env_delay", c.delay);
        for (int i = 0; i < 5; ++i)
            rig.engine->updateParameters();
        EXPECT_EQ (rig.engine->getDelaySamples(), c.samples) << c.delay;
    }
}

TEST (QvMod2_EnvEngine, FollowsTheChosenInputAndScales)
{
    struct Case { bool sideChain, invert; float gain, amount, mainLevel, sideLevel, low, high; };
    const Case cases[] = {
        { false, false, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f },           // silence
        { false, true, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f },            // inverted silence
        { false, false, 0.0f, 1.0f, 1.0f, 0.0f, 0.3f, 0.99999f },       // a full-scale sine
        { false, false, 0.0f, 0.5f, 1.0f, 0.0f, 0.15f, 0.5f },          // amount scales after the clip
        { false, false, 1.0f, 1.0f, 1.0f, 0.0f, 0.99999f, 0.99999f },   // +16 dB drives into the clip
        { true, false, 0.0f, 1.0f, 0.0f, 1.0f, 0.3f, 0.99999f },        // the side chain is followed
        { true, false, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f },            // and the main input ignored
    };
    for (const auto& c : cases)
    {
        EnvRig rig;
        rig.set ("_env_sc", c.sideChain ? 1.0f : 0.0f);
        rig.set ("_env_inv", c.invert ? 1.0f : 0.0f);
        rig.set ("_env_gain", c.gain);
        rig.set ("_env_amp", c.amount);
        rig.run (40, c.mainLevel, c.sideLevel);
        const float last = rig.out[0][479];
        EXPECT_GE (last, c.low - 1e-6f) << c.sideChain << c.invert << " " << c.gain << " " << c.amount;
        EXPECT_LE (last, c.high + 1e-6f) << c.sideChain << c.invert << " " << c.gain << " " << c.amount;
        EXPECT_NEAR (rig.params.levelDisplay.load(), rig.out.block.findMinAndMax().getEnd(), 2e-6f);
    }

    // The detector signal goes through the delay line: a quarter of 0.499 s after one block's ramp step.
    EnvRig direct, delayed;
    delayed.set ("_env_delay", 1.0f);
    direct.run (1, 1.0f);
    delayed.run (1, 1.0f);
    EXPECT_GT (direct.out[0][479], 0.01f);
    EXPECT_EQ (delayed.out[0][479], 0.0f);

    // The caller's audio is read, not scaled.
    EnvRig rig;
    rig.run (1, 1.0f);
    EXPECT_NEAR (rig.input[0][12], (float) std::sin (juce::MathConstants<double>::twoPi * 12.0 / 48.0), 1e-6f);
}
