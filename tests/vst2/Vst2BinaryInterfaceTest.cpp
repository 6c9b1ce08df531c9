// Drives the built legacy-interface plug-in through its binary interface, as a host would.
#include "Vst2TestPlugin.h"
#include "../support/HostileXml.h"
#include "../support/StateTextCases.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace qvtest::vst2;

namespace
{
    // The interface's public values, written out: fst-dev leaves the pin flags 0 and numbers the bypass
    // call out of range, and a host sends these.
    constexpr int32_t pinIsActive = 1, pinIsStereo = 2, pinUseSpeaker = 4;
    constexpr int32_t setBypassOpcode = 44;

    constexpr int32_t fourCC (const char* s) { return (int32_t) (((uint32_t) s[0] << 24) | ((uint32_t) s[1] << 16) | ((uint32_t) s[2] << 8) | (uint32_t) s[3]); }
}

TEST (Vst2Binary, ExportsAndIdentity)
{
    LoadedPlugin p;
    ASSERT_NE (p.handle, nullptr) << dlerror();
    ASSERT_NE (p.mainEntry, nullptr);
    ASSERT_NE (p.legacyEntry, nullptr);
    ASSERT_NE (p.effect, nullptr);

    EXPECT_EQ (p.effect->magic, kEffectMagic);
    EXPECT_EQ (p.effect->uniqueID, fourCC ("Qv40"));
    EXPECT_EQ (p.effect->version, 0x10002);
    EXPECT_EQ (p.effect->numInputs, 3);  // stereo main input and the mono side chain
    EXPECT_EQ (p.effect->numOutputs, 2);
    EXPECT_EQ (p.effect->numPrograms, 1);
    EXPECT_TRUE (p.effect->flags & effFlagsHasEditor);
    EXPECT_TRUE (p.effect->flags & effFlagsCanReplacing);
    EXPECT_TRUE (p.effect->flags & effFlagsProgramChunks);
    EXPECT_FALSE (p.effect->flags & effFlagsIsSynth);

    EXPECT_EQ (p.text (effGetEffectName), "QV-Tessel_free");
    EXPECT_EQ (p.text (effGetProductString), "QV-Tessel_free");
    EXPECT_EQ (p.text (effGetVendorString), "QV-Sonics");
    EXPECT_EQ (p.dispatch (effGetVendorVersion), 0x10002);
    EXPECT_EQ (p.dispatch (effGetPlugCategory), kPlugCategEffect);

    // The one program has a name.
    EXPECT_EQ (p.text (effGetProgramName), "Default");
    EXPECT_EQ (p.text (effGetProgramNameIndexed, 0), "Default");
}

TEST (Vst2Binary, ProcessesAudio)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);

    p.dispatch (effOpen);
    p.dispatch (effSetSampleRate, 0, 0, nullptr, 48000.0f);
    p.dispatch (effSetBlockSize, 0, 256);
    p.dispatch (effMainsChanged, 0, 1);

    std::vector<float> in0 (256), in1 (256), side (256, 0.0f), out0 (256), out1 (256);
    for (int i = 0; i < 256; ++i)
        in0[(size_t) i] = in1[(size_t) i] = 0.25f * std::sin ((float) i * 0.05f);
    float* inputs[] = { in0.data(), in1.data(), side.data() };
    float* outputs[] = { out0.data(), out1.data() };

    for (int block = 0; block < 20; ++block)
        p.effect->processReplacing (p.effect, inputs, outputs, 256);

    for (int i = 0; i < 256; ++i)
    {
        ASSERT_TRUE (std::isfinite (out0[(size_t) i]));
        ASSERT_TRUE (std::isfinite (out1[(size_t) i]));
    }

    p.dispatch (effMainsChanged, 0, 0);
}

namespace
{
    uint32_t littleEndian (const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t) p[3] << 24); }
}

TEST (Vst2Binary, ChunkIsTheStateBlock)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);
    p.dispatch (effOpen);

    const auto chunk = p.getChunk();
    ASSERT_GT (chunk.size(), 9u);
    EXPECT_EQ (littleEndian (chunk.data()), 0x21324356u);
    EXPECT_EQ (littleEndian (chunk.data() + 4), chunk.size() - 9);
    EXPECT_EQ (chunk.back(), 0);
    const auto text = chunkText (chunk);
    EXPECT_EQ (text.rfind ("<QVTESSELFREE ", 0), 0u);
    EXPECT_EQ (text.find ("<?xml"), std::string::npos);
    EXPECT_NE (text.find ("presetName=\"Preset\""), std::string::npos);
}

TEST (Vst2Binary, ChunkRestoresIntoAnotherInstance)
{
    LoadedPlugin source, target;
    ASSERT_NE (source.effect, nullptr);
    ASSERT_NE (target.effect, nullptr);
    source.dispatch (effOpen);
    target.dispatch (effOpen);
    ASSERT_EQ (source.effect->numParams, 122);

    for (int i = 0; i < source.effect->numParams; ++i)
        source.effect->setParameter (source.effect, i, std::fmod (0.29f + 0.137f * (float) i, 1.0f));

    // A renamed preset shows that the whole element, not only the parameters, is applied.
    auto text = chunkText (source.getChunk());
    const std::string from = "presetName=\"", renamed = "presetName=\"Chunk Test\"";
    const auto at = text.find (from);
    ASSERT_NE (at, std::string::npos);
    text.replace (at, text.find ('"', at + from.size()) + 1 - at, renamed);

    target.setChunk (chunkWithText (text));

    const bool applied = waitFor ([&]
    {
        for (int i = 0; i < source.effect->numParams; ++i)
            if (std::abs (target.effect->getParameter (target.effect, i) - source.effect->getParameter (source.effect, i)) > 1.0e-4f)
                return false;
        return chunkText (target.getChunk()).find (renamed) != std::string::npos;
    });
    EXPECT_TRUE (applied);
    for (int i = 0; i < source.effect->numParams; ++i)
        EXPECT_NEAR (target.effect->getParameter (target.effect, i), source.effect->getParameter (source.effect, i), 1.0e-4f) << i;
}

namespace
{
    /** Plays one block of a steady signal through the plug-in; true when it came out unchanged. Bypassed,
        it does unless the plug-in fades its output: it does so while a state handed over waits, and
        fades back in once the state has been taken on its message thread (applied or found foreign). */
    bool passesUnchanged (LoadedPlugin& p)
    {
        constexpr int n = 256;
        std::vector<float> in0 (n, 0.25f), in1 (n, -0.25f), side (n, 0.0f), out0 (n), out1 (n);
        float* inputs[] = { in0.data(), in1.data(), side.data() };
        float* outputs[] = { out0.data(), out1.data() };
        p.effect->processReplacing (p.effect, inputs, outputs, n);
        return out0 == in0 && out1 == in1;
    }

    /** Opens the plug-in with its parameters all moved off their defaults, from seed. */
    void openScattered (LoadedPlugin& p, float seed)
    {
        p.dispatch (effOpen);
        for (int i = 0; i < p.effect->numParams; ++i)
            p.effect->setParameter (p.effect, i, std::fmod (seed + 0.137f * (float) i, 1.0f));
    }

    /** Opens the plug-in for playing at 48 kHz, bypassed. The bypass marks the preset modified, on a
        timer: this returns once it has, so the chunks compared afterwards are taken after it. */
    bool startBypassed (LoadedPlugin& p)
    {
        p.dispatch (effOpen);
        p.prepare (48000.0f, 256);
        p.dispatch (setBypassOpcode, 0, 1);
        return waitFor ([&] { return chunkText (p.getChunk()).find ("presetName=\"Preset*\"") != std::string::npos; });
    }

    /** Hands each case's text over in a chunk: a refused state never becomes pending (the bypassed
        output never fades) and changes nothing; a state taken shows by its preset name. */
    void expectEachTakenOrRefusedWhole (LoadedPlugin& p, const std::vector<qvtest::StateTextCase>& cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto before = chunkText (p.getChunk());
            p.setChunk (chunkWithText (c.text));

            if (c.accepted)
            {
                const auto named = "presetName=\"" + c.presetName + "\"";
                EXPECT_TRUE (waitFor ([&] { return chunkText (p.getChunk()).find (named) != std::string::npos; }));
                ASSERT_TRUE (waitFor ([&] { return passesUnchanged (p); }));
            }
            else
            {
                EXPECT_TRUE (passesUnchanged (p));
                EXPECT_EQ (chunkText (p.getChunk()), before);
            }
        }
    }
}

// A host that reads the chunk back right after setting it (an undo point, a project saved or a track
// duplicated right after a load) gets the state it set, at once and on until the plug-in has applied it on
// its own message thread, whether the host plays meanwhile or not; the parameters follow the application.
TEST (Vst2Binary, AChunkSetIsReadBackAtOnce)
{
    LoadedPlugin source;
    ASSERT_NE (source.effect, nullptr);
    openScattered (source, 0.43f);
    const auto text = qvtest::withAttribute (chunkText (source.getChunk()), "presetName", "Read back");

    for (const bool playing : { false, true })
    {
        SCOPED_TRACE (playing ? "a host playing" : "a host that does not play");
        LoadedPlugin target;
        ASSERT_NE (target.effect, nullptr);
        if (playing)
            ASSERT_TRUE (startBypassed (target));
        else
            target.dispatch (effOpen);
        // The application sets the parameters in their order: the last one shows that it has ended.
        const int last = target.effect->numParams - 1;
        const float lastBefore = target.effect->getParameter (target.effect, last);
        ASSERT_NE (lastBefore, source.effect->getParameter (source.effect, last));

        target.setChunk (chunkWithText (text));
        EXPECT_EQ (chunkText (target.getChunk()), text) << "at once";

        // Until the parameters show the application, every read back is the state set.
        int reads = 0;
        const bool applied = waitFor ([&]
        {
            if (playing)
                passesUnchanged (target);
            const bool parametersApplied = target.effect->getParameter (target.effect, last) != lastBefore;
            EXPECT_EQ (chunkText (target.getChunk()), text) << "read " << ++reads;
            return parametersApplied;
        });
        ASSERT_TRUE (applied);
        for (int i = 0; i < source.effect->numParams; ++i)
            EXPECT_NEAR (target.effect->getParameter (target.effect, i), source.effect->getParameter (source.effect, i), 1.0e-4f) << i;
        EXPECT_EQ (chunkText (target.getChunk()), text) << "once applied";
    }
}

TEST (Vst2Binary, MalformedChunksAreIgnored)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);
    ASSERT_TRUE (startBypassed (p));
    const auto before = chunkText (p.getChunk());

    std::vector<std::vector<unsigned char>> chunks {
        { 1, 2, 3, 4, 5, 6, 7, 8 },
        chunkWithText ("not xml at all"),
        chunkWithText ("<OTHER presetName=\"x\"/>"),
        { 0x56, 0x43, 0x32, 0x21, 0xff, 0xff, 0xff, 0xff, '<', 0 },
    };
    // Texts built to hurt a parser: refused, and the host's process survives them.
    for (const auto& c : qvtest::hostileXmlCases())
        chunks.push_back (chunkWithText (c.text));
    for (size_t i = 0; i < chunks.size(); ++i)
    {
        SCOPED_TRACE (i);
        p.setChunk (chunks[i]);
        // Checked once no state waits any more: a chunk that got as far as a waiting state has had its turn.
        const bool settled = waitFor ([&] { return passesUnchanged (p); });
        EXPECT_EQ (chunkText (p.getChunk()), before);
        ASSERT_TRUE (settled);
    }
    p.dispatch (effMainsChanged, 0, 0);
}

// Texts at and beyond their caps, and other encodings, through the chunk: a refused state changes
// nothing; the valid state after it is taken.
TEST (Vst2Binary, TextsBeyondTheirCapsAreRefusedWhole)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);
    ASSERT_TRUE (startBypassed (p));
    expectEachTakenOrRefusedWhole (p, qvtest::stateTextCases (chunkText (p.getChunk())));
    p.dispatch (effMainsChanged, 0, 0);
}

// A zero byte within the text the chunk states refuses the state whole, whatever stands before it.
TEST (Vst2Binary, AZeroByteWithinTheStatedTextIsRefusedWhole)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);
    ASSERT_TRUE (startBypassed (p));
    expectEachTakenOrRefusedWhole (p, qvtest::zeroByteCases (chunkText (p.getChunk())));
    p.dispatch (effMainsChanged, 0, 0);
}

// Whatever the chunk's door takes, the plug-in saves within the whole-state cap, and a fresh instance
// takes that chunk back: the same parameters and the same state again. Over every accepted case, from
// a state whose parameters are all moved off their defaults.
TEST (Vst2Binary, EveryStateTakenSavesAndLoadsIntoAFreshInstance)
{
    LoadedPlugin source;
    ASSERT_NE (source.effect, nullptr);
    openScattered (source, 0.37f);
    const auto own = qvtest::withAttribute (chunkText (source.getChunk()), "presetName", "own");

    auto cases = qvtest::stateTextCases (own);
    cases.insert (cases.begin(), { "the plug-in's own state", own, true, "own" });
    for (const auto& c : cases)
    {
        if (! c.accepted)
            continue;
        SCOPED_TRACE (c.what);
        LoadedPlugin first, second;
        ASSERT_NE (first.effect, nullptr);
        ASSERT_NE (second.effect, nullptr);
        first.dispatch (effOpen);
        second.dispatch (effOpen);

        first.setChunk (chunkWithText (c.text));
        const auto named = "presetName=\"" + c.presetName + "\"";
        EXPECT_NE (chunkText (first.getChunk()).find (named), std::string::npos);
        ASSERT_TRUE (waitForParametersOf (first, source)) << "never applied";
        const auto saved = first.getChunk();
        EXPECT_LE (saved.size() - 9, qvtest::stateTextCap);

        second.setChunk (saved);
        EXPECT_EQ (second.getChunk(), saved);
        EXPECT_TRUE (waitForParametersOf (second, first));
        EXPECT_EQ (second.getChunk(), saved);
        for (int i = 0; i < first.effect->numParams; ++i)
            EXPECT_NEAR (second.effect->getParameter (second.effect, i), first.effect->getParameter (first.effect, i), 1.0e-6f) << i;
    }
}

TEST (Vst2Binary, ParametersWithNamesDefaultsAndSteps)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);
    ASSERT_EQ (p.effect->numParams, 122);

    // Names pass in full: JUCE writes up to 32 characters, not the interface's nominal 8.
    struct Entry { int index; const char* name; float normalisedDefault; };
    const Entry entries[] = { { 0, "Delay Mode", 0.0f }, { 1, "Dummy01", 0.5f }, { 4, "Delay TimeL ModS1", 0.0f },
                              { 6, "Delay TimeL ModD1", 0.5f }, { 19, "Delay Time Range", 0.5f },
                              { 38, "Delay LP", 1.0f }, { 53, "EQ On/Off", 0.0f }, { 78, "EQ High Freq ModD1", 0.5f },
                              { 85, "Ducker Side-Chain", 0.0f }, { 117, "Master Bypass", 0.0f },
                              { 121, "Rnd Range EQ", 1.0f } };
    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.index);
        EXPECT_EQ (p.text (effGetParamName, e.index), e.name);
        EXPECT_EQ (p.text (effGetParamLabel, e.index), e.name); // the label is the name
        EXPECT_FLOAT_EQ (p.effect->getParameter (p.effect, e.index), e.normalisedDefault);
    }

    // A host value is held snapped to the parameter's step.
    p.effect->setParameter (p.effect, 19, 0.7f);     // time range 0..2: 1.4 -> 1
    EXPECT_FLOAT_EQ (p.effect->getParameter (p.effect, 19), 0.5f);
    p.effect->setParameter (p.effect, 24, 0.3f);     // source slot 0..8: 2.4 -> 2
    EXPECT_FLOAT_EQ (p.effect->getParameter (p.effect, 24), 0.25f);
    p.effect->setParameter (p.effect, 22, 0.3f);     // feedback, continuous
    EXPECT_FLOAT_EQ (p.effect->getParameter (p.effect, 22), 0.3f);
}

TEST (Vst2Binary, PinsAreActiveStereoPairsAndAMonoSideChain)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);
    p.dispatch (effOpen);

    struct Pin { int opcode, index; const char* label; int32_t flags, arrangement; };
    const Pin pins[] = {
        { effGetInputProperties, 0, "Input L", pinIsActive | pinIsStereo | pinUseSpeaker, kSpeakerArrStereo },
        { effGetInputProperties, 1, "Input R", pinIsActive | pinUseSpeaker, kSpeakerArrStereo },
        { effGetInputProperties, 2, "Sidechain", pinIsActive | pinUseSpeaker, kSpeakerArrMono },
        { effGetOutputProperties, 0, "Output L", pinIsActive | pinIsStereo | pinUseSpeaker, kSpeakerArrStereo },
        { effGetOutputProperties, 1, "Output R", pinIsActive | pinUseSpeaker, kSpeakerArrStereo },
    };
    for (const auto& pin : pins)
    {
        SCOPED_TRACE (pin.label);
        VstPinProperties properties {};
        ASSERT_EQ (p.dispatch (pin.opcode, pin.index, 0, &properties), 1);
        EXPECT_STREQ (properties.label, pin.label);
        EXPECT_EQ (properties.flags, pin.flags);
        EXPECT_EQ (properties.arrangementType, pin.arrangement);
    }

    VstPinProperties none {};
    EXPECT_EQ (p.dispatch (effGetInputProperties, 3, 0, &none), 0);
    EXPECT_EQ (p.dispatch (effGetOutputProperties, 2, 0, &none), 0);
}

TEST (Vst2Binary, TheBypassCallIsTheMasterBypass)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);
    p.dispatch (effOpen);
    constexpr int masterBypass = 117;
    char canDo[] = "bypass";
    EXPECT_EQ (p.dispatch (effCanDo, 0, 0, canDo), 1);

    for (const int on : { 1, 0, 1 })
    {
        p.dispatch (setBypassOpcode, 0, on);
        EXPECT_EQ (p.effect->getParameter (p.effect, masterBypass), (float) on) << on;
    }

    // Bypassed, the output is the input while the engine runs on: an impulse played during the bypass
    // echoes after it, at the default free time (0.316228 s, 15178.9 samples at 48 kHz).
    p.dispatch (effSetSampleRate, 0, 0, nullptr, 48000.0f);
    p.dispatch (effSetBlockSize, 0, 512);
    p.dispatch (effMainsChanged, 0, 1);

    std::vector<float> in0 (512), in1 (512), side (512, 0.0f), out0 (512), out1 (512);
    float* inputs[] = { in0.data(), in1.data(), side.data() };
    float* outputs[] = { out0.data(), out1.data() };
    int firstEcho = -1;
    for (int block = 0; block < 40 && firstEcho < 0; ++block)
    {
        std::fill (in0.begin(), in0.end(), 0.0f);
        std::fill (in1.begin(), in1.end(), 0.0f);
        if (block == 0)
            in0[100] = in1[100] = 0.5f;
        if (block == 2)
            p.dispatch (setBypassOpcode, 0, 0);

        p.effect->processReplacing (p.effect, inputs, outputs, 512);

        for (int i = 0; i < 512; ++i)
        {
            if (block < 2)
            {
                ASSERT_EQ (out0[(size_t) i], in0[(size_t) i]) << block << ": " << i;
                ASSERT_EQ (out1[(size_t) i], in1[(size_t) i]) << block << ": " << i;
            }
            else if (firstEcho < 0 && std::abs (out0[(size_t) i]) > 1.0e-6f)
            {
                firstEcho = block * 512 + i;
            }
        }
    }
    EXPECT_NEAR (firstEcho, 100 + 15178, 1);
    p.dispatch (effMainsChanged, 0, 0);
}

namespace
{
    constexpr int limiterIndex = 116, bypassIndex = 117;

    /** Plays one 64-sample block of a steady signal; true when it came out unchanged. */
    bool steadyBlockPassesUnchanged (LoadedPlugin& p)
    {
        std::vector<float> in0 (64, 0.25f), in1 (64, -0.25f), side (64, 0.0f), out0 (64), out1 (64);
        float* inputs[] = { in0.data(), in1.data(), side.data() };
        float* outputs[] = { out0.data(), out1.data() };
        p.effect->processReplacing (p.effect, inputs, outputs, 64);
        return out0 == in0 && out1 == in1;
    }

    void activate (LoadedPlugin& p) { p.prepare (48000.0f, 64); }
}

// A host reads the effect's initial delay when it switches the plug-in on, and again when the plug-in calls
// ioChanged. Handed a state with the limiter on just before, it reads the look-ahead at once, and keeps it
// through the state's application.
TEST (Vst2Binary, LatencyOfARestoredLimiterIsKnownOnActivation)
{
    LoadedPlugin donor, p;
    ASSERT_NE (donor.effect, nullptr);
    ASSERT_NE (p.effect, nullptr);
    donor.dispatch (effOpen);
    ASSERT_EQ (donor.text (effGetParamName, limiterIndex), "Master Limit");
    donor.effect->setParameter (donor.effect, limiterIndex, 1.0f);
    donor.effect->setParameter (donor.effect, bypassIndex, 1.0f);

    p.dispatch (effOpen);
    ioChangedCalls = 0;
    p.setChunk (donor.getChunk());
    activate (p);
    EXPECT_EQ (p.effect->initialDelay, 48) << "right after activation";
    EXPECT_TRUE (waitFor ([] { return ioChangedCalls > 0; }));

    // Bypassed, the steady signal comes out unchanged once the state is in and the output faded back in.
    bool delayStayed = true;
    EXPECT_TRUE (waitFor ([&]
    {
        const bool unchanged = steadyBlockPassesUnchanged (p);
        delayStayed = delayStayed && p.effect->initialDelay == 48;
        return unchanged;
    }));
    EXPECT_TRUE (delayStayed) << "another latency was reported while the state was applied";
    EXPECT_EQ (p.effect->getParameter (p.effect, limiterIndex), 1.0f);
    p.dispatch (effMainsChanged, 0, 0);
}

// The limiter switched by the host: the blocks after it run with its latency, which the plug-in's message
// thread then reports and announces. Nothing is played while the test waits, so only a latency those two
// blocks took can arrive.
TEST (Vst2Binary, LimiterSwitchIsReportedOnceBlocksRanWithIt)
{
    LoadedPlugin p;
    ASSERT_NE (p.effect, nullptr);
    p.dispatch (effOpen);
    activate (p);
    EXPECT_EQ (p.effect->initialDelay, 0);

    for (const auto& [value, expected] : { std::pair { 1.0f, 48 }, { 0.0f, 0 }, { 1.0f, 48 } })
    {
        SCOPED_TRACE (value);
        ioChangedCalls = 0;
        p.effect->setParameter (p.effect, limiterIndex, value);
        steadyBlockPassesUnchanged (p);
        steadyBlockPassesUnchanged (p);
        EXPECT_TRUE (waitFor ([&] { return p.effect->initialDelay == expected && ioChangedCalls > 0; }));
    }
    p.dispatch (effMainsChanged, 0, 0);
}
