// Drives the built legacy-interface plug-in through its binary interface, as a host would.
#include "Vst2TestPlugin.h"
#include "tools/common/HostParentWindow.h"
#include "../support/HostileXml.h"
#include "../support/StateTextCases.h"
#include "../support/HostPlaySituations.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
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

    // Both as soon as the call returns.
    target.setChunk (chunkWithText (text));
    EXPECT_NE (chunkText (target.getChunk()).find (renamed), std::string::npos);
    for (int i = 0; i < source.effect->numParams; ++i)
        EXPECT_NEAR (target.effect->getParameter (target.effect, i), source.effect->getParameter (source.effect, i), 1.0e-4f) << i;
}

namespace
{
    constexpr float playRate = 48000.0f;
    constexpr int playBlock = 256;

    /** Plays one block of a steady signal through the plug-in; true when it came out unchanged. Bypassed,
        it does unless the plug-in fades its output: the blocks fade it out for a state taken, switch the
        sound where it is silent and fade it back in, all on the audio thread. */
    bool passesUnchanged (LoadedPlugin& p)
    {
        std::vector<float> in0 (playBlock, 0.25f), in1 (playBlock, -0.25f), side (playBlock, 0.0f), out0 (playBlock), out1 (playBlock);
        float* inputs[] = { in0.data(), in1.data(), side.data() };
        float* outputs[] = { out0.data(), out1.data() };
        p.effect->processReplacing (p.effect, inputs, outputs, playBlock);
        return out0 == in0 && out1 == in1;
    }

    /** Plays blocks until one passes unchanged, within 200 (a second at 48 kHz; a state's fades take 60 ms),
        so the fades of the state taken before have passed. Nothing but the blocks ends them. */
    bool playUntilUnchanged (LoadedPlugin& p)
    {
        for (int block = 0; block < 200; ++block)
            if (passesUnchanged (p))
                return true;
        return false;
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
        p.prepare (playRate, playBlock);
        p.dispatch (setBypassOpcode, 0, 1);
        return waitFor ([&] { return chunkText (p.getChunk()).find ("presetName=\"Preset*\"") != std::string::npos; });
    }

    /** Hands each case's text over in a chunk: a refused state changes nothing, and the bypassed output
        never fades for it; a state taken shows by its preset name as soon as its call returns, and its
        fades pass with the blocks. */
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
                EXPECT_NE (chunkText (p.getChunk()).find (named), std::string::npos);
                ASSERT_TRUE (playUntilUnchanged (p));
            }
            else
            {
                EXPECT_TRUE (passesUnchanged (p));
                EXPECT_EQ (chunkText (p.getChunk()), before);
            }
        }
    }

    using qvtest::HostPlay;

    /** Prepares p and plays it on a host audio thread of its own, offline or in real time, until the player
        goes. Returns once the output has been heard. */
    std::unique_ptr<BlockPlayer> play (LoadedPlugin& p, HostPlay how)
    {
        p.processLevel = how == HostPlay::offline ? kVstProcessLevelOffline : kVstProcessLevelRealtime;
        p.prepare (playRate, playBlock);
        auto player = std::make_unique<BlockPlayer> (p, playBlock, (double) playRate, how == HostPlay::realTime);
        EXPECT_TRUE (player->waitForBlocks (4));
        return player;
    }

    /** Runs what follows a chunk's call for the situation: the blocks (a host that never called now
        prepares and plays in real time) until the state's fades have passed, and the plug-in's timers,
        its message thread's part of the state among them, running meanwhile() before each look. */
    void runTheRoadAfterTheCall (LoadedPlugin& p, std::unique_ptr<BlockPlayer>& player, const std::function<void()>& meanwhile)
    {
        if (player == nullptr)
            player = play (p, HostPlay::realTime);
        EXPECT_TRUE (waitForPluginTimersDue (meanwhile));
        EXPECT_TRUE (player->waitForBlocks (40));
    }
}

// A host that reads the parameters or the chunk back right after setting it (its own controls, an undo
// point, a project saved or a track duplicated right after a load) reads the state it set, from the call's
// return on, whether the host never called, plays or renders offline; the blocks that switch the sound and
// the plug-in's message thread that applies the rest of the state change nothing of it.
TEST (Vst2Binary, AChunkSetIsReadBackAtOnceWithEveryParameter)
{
    LoadedPlugin source;
    ASSERT_NE (source.effect, nullptr);
    openScattered (source, 0.43f);
    const auto text = qvtest::withAttribute (chunkText (source.getChunk()), "presetName", "Read back");

    for (const auto& s : qvtest::hostSituations)
    {
        SCOPED_TRACE (s.what);
        LoadedPlugin target;
        ASSERT_NE (target.effect, nullptr);
        target.dispatch (effOpen);
        ASSERT_NE (parametersUnlike (target, source), "");
        auto player = s.play == HostPlay::never ? nullptr : play (target, s.play);

        target.setChunk (chunkWithText (text));
        EXPECT_EQ (parametersUnlike (target, source), "") << "right after the call";
        EXPECT_EQ (chunkText (target.getChunk()), text) << "right after the call";

        // Read over and over while the road runs; the first read that differs tells how.
        int reads = 0, readsUnlike = 0;
        std::string firstUnlike;
        runTheRoadAfterTheCall (target, player, [&]
        {
            ++reads;
            auto unlike = parametersUnlike (target, source);
            if (chunkText (target.getChunk()) != text)
                unlike += "the chunk read back\n";
            if (! unlike.empty() && readsUnlike++ == 0)
                firstUnlike = "read " + std::to_string (reads) + ":\n" + unlike;
        });
        EXPECT_EQ (readsUnlike, 0) << "of " << reads << " reads while the road ran; " << firstUnlike;
        EXPECT_EQ (parametersUnlike (target, source), "") << "once the road has run";
        EXPECT_EQ (chunkText (target.getChunk()), text) << "once the road has run";
    }
}

namespace
{
    std::string describe (const std::vector<Announcement>& announcements)
    {
        std::string text;
        for (const auto& a : announcements)
            text += std::to_string (a.index) + " = " + std::to_string (a.value) + "\n";
        return text;
    }

    /** Sets chunk on target and checks what the host hears: of each parameter the state changes, once,
        during the call, on the calling thread, with the state's value (which source holds); of no other;
        and nothing after the call while the road runs on (meanwhile() runs before each look). */
    void expectEachChangeAnnouncedOnceDuringTheCall (LoadedPlugin& target, LoadedPlugin& source, const std::vector<unsigned char>& chunk,
                                                     std::unique_ptr<BlockPlayer>& player, const std::function<void()>& meanwhile)
    {
        const auto before = parameterValues (target), expected = parameterValues (source);
        target.takeAnnouncements();
        target.setChunk (chunk);
        const auto returned = std::chrono::steady_clock::now();
        const auto during = target.takeAnnouncements();

        std::vector<int> heard (before.size(), 0);
        std::string wrong;
        for (const auto& a : during)
        {
            if (a.index < 0 || a.index >= (int) heard.size())
            {
                wrong += std::to_string (a.index) + ": no such parameter\n";
                continue;
            }
            ++heard[(size_t) a.index];
            if (a.thread != std::this_thread::get_id())
                wrong += std::to_string (a.index) + ": on another thread\n";
            if (a.at > returned)
                wrong += std::to_string (a.index) + ": after the call returned\n";
            if (std::abs (a.value - expected[(size_t) a.index]) > 1.0e-6f)
                wrong += std::to_string (a.index) + ": " + std::to_string (a.value) + ", not the state's value\n";
        }
        int changed = 0;
        for (size_t i = 0; i < heard.size(); ++i)
        {
            const bool changes = std::abs (before[i] - expected[i]) > 1.0e-6f;
            changed += changes ? 1 : 0;
            if (heard[i] != (changes ? 1 : 0))
                wrong += std::to_string (i) + ": announced " + std::to_string (heard[i]) + " times, which the state "
                       + (changes ? "changes" : "leaves") + "\n";
        }
        EXPECT_EQ (wrong, "") << "what the host heard during the call";
        EXPECT_GT (changed, 100) << "the state changes too little to tell";

        runTheRoadAfterTheCall (target, player, meanwhile);
        const auto after = target.takeAnnouncements();
        EXPECT_TRUE (after.empty()) << "announced after the call:\n" << describe (after);
        EXPECT_EQ (parametersUnlike (target, source), "");
    }
}

// The host hears of each parameter a chunk changes once, during the call, as hosts that record automation
// or mirror the values in their own controls expect; nothing after it, while the blocks switch the sound and
// the plug-in's message thread applies the rest of the state. The host that takes 0.1 ms over each change
// shows that nothing of the road waits for it.
TEST (Vst2Binary, AChunkAnnouncesEachChangeOnceDuringItsCallAndNothingAfter)
{
    LoadedPlugin source;
    ASSERT_NE (source.effect, nullptr);
    openScattered (source, 0.61f);
    const auto chunk = source.getChunk();

    for (const auto& s : qvtest::hostSituations)
        for (const int automateMicroseconds : { 0, 100 })
        {
            SCOPED_TRACE (std::string (s.what) + (automateMicroseconds > 0 ? ", taking 0.1 ms a change" : ""));
            LoadedPlugin target;
            ASSERT_NE (target.effect, nullptr);
            target.automateMicroseconds = automateMicroseconds;
            target.dispatch (effOpen);
            auto player = s.play == HostPlay::never ? nullptr : play (target, s.play);
            expectEachChangeAnnouncedOnceDuringTheCall (target, source, chunk, player, [] {});
        }
}

// With the editor open, the host's thread is the plug-in's message thread: the chunk's call applies the rest
// of the state there and then. Each change is still announced once, during the call; the editor's controls
// follow the values as the host idles it, and announce nothing.
TEST (Vst2BinaryWindow, AChunkSetWithTheEditorOpenAnnouncesEachChangeOnceDuringItsCall)
{
    qvcommon::HostParentWindow parent (1000, 500);
    if (! parent.isOpen())
        GTEST_SKIP() << "needs an X display to open the editor on (the test command runs the tests under Xvfb)";

    LoadedPlugin source;
    ASSERT_NE (source.effect, nullptr);
    openScattered (source, 0.61f);
    const auto chunk = source.getChunk();

    for (const auto& s : qvtest::hostSituations)
    {
        SCOPED_TRACE (s.what);
        LoadedPlugin target;
        ASSERT_NE (target.effect, nullptr);
        target.dispatch (effOpen);
        ERect* rect = nullptr;
        target.dispatch (effEditGetRect, 0, 0, &rect);   // hosts size their window by it first
        ASSERT_EQ (target.dispatch (effEditOpen, 0, 0, parent.handle()), 1);
        target.dispatch (effEditIdle);

        auto player = s.play == HostPlay::never ? nullptr : play (target, s.play);
        expectEachChangeAnnouncedOnceDuringTheCall (target, source, chunk, player, [&] { target.dispatch (effEditIdle); });
        player.reset();
        target.dispatch (effEditClose);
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
        // Refused, or a foreign element: nothing changes, and the output does not fade.
        EXPECT_TRUE (passesUnchanged (p));
        EXPECT_EQ (chunkText (p.getChunk()), before);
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
// takes that chunk back: the same parameters and the same state again, as soon as the call returns and once
// its message thread has applied the rest. Over every accepted case, from a state whose parameters are all
// moved off their defaults.
TEST (Vst2Binary, EveryStateTakenSavesAndLoadsIntoAFreshInstance)
{
    LoadedPlugin source;
    ASSERT_NE (source.effect, nullptr);
    openScattered (source, 0.37f);
    const auto own = qvtest::withAttribute (chunkText (source.getChunk()), "presetName", "own");

    auto cases = qvtest::stateTextCases (own);
    cases.insert (cases.begin(), { "the plug-in's own state", own, true, "own" });
    struct Loaded
    {
        std::string what;
        std::vector<unsigned char> saved;
        std::unique_ptr<LoadedPlugin> instance;
    };
    std::vector<Loaded> loaded;
    for (const auto& c : cases)
    {
        if (! c.accepted)
            continue;
        SCOPED_TRACE (c.what);
        LoadedPlugin first;
        auto second = std::make_unique<LoadedPlugin>();
        ASSERT_NE (first.effect, nullptr);
        ASSERT_NE (second->effect, nullptr);
        first.dispatch (effOpen);
        second->dispatch (effOpen);

        first.setChunk (chunkWithText (c.text));
        const auto named = "presetName=\"" + c.presetName + "\"";
        EXPECT_NE (chunkText (first.getChunk()).find (named), std::string::npos);
        EXPECT_EQ (parametersUnlike (first, source), "");
        const auto saved = first.getChunk();
        EXPECT_LE (saved.size() - 9, qvtest::stateTextCap);

        second->setChunk (saved);
        EXPECT_EQ (second->getChunk(), saved);
        EXPECT_EQ (parametersUnlike (*second, first), "");
        loaded.push_back ({ c.what, saved, std::move (second) });
    }

    // The rest of each state has been applied on the plug-in's message thread once its timers are due.
    ASSERT_TRUE (waitForPluginTimersDue());
    for (auto& l : loaded)
    {
        SCOPED_TRACE (l.what);
        EXPECT_EQ (l.instance->getChunk(), l.saved);
        EXPECT_EQ (parametersUnlike (*l.instance, source), "");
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

namespace
{
    /** Pin properties as hosts hand them over: the interface's 128 bytes, of which fst-dev leaves out the
        48 reserved at the end (the framework's wrapper writes the terminating zero of a short label of 8
        characters into them), then a guard that nothing may reach. */
    class PinPropertiesBuffer
    {
    public:
        static constexpr size_t interfaceSize = 128, guardSize = 64;
        static_assert (sizeof (VstPinProperties) <= interfaceSize);

        PinPropertiesBuffer() { std::memset (bytes + interfaceSize, 0xa5, guardSize); }

        VstPinProperties* get() { return reinterpret_cast<VstPinProperties*> (bytes); }

        bool guardIntact() const
        {
            return std::all_of (bytes + interfaceSize, bytes + interfaceSize + guardSize, [] (unsigned char b) { return b == 0xa5; });
        }

    private:
        alignas (VstPinProperties) unsigned char bytes[interfaceSize + guardSize] {};
    };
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
        PinPropertiesBuffer buffer;
        ASSERT_EQ (p.dispatch (pin.opcode, pin.index, 0, buffer.get()), 1);
        EXPECT_STREQ (buffer.get()->label, pin.label);
        EXPECT_EQ (buffer.get()->flags, pin.flags);
        EXPECT_EQ (buffer.get()->arrangementType, pin.arrangement);
        EXPECT_TRUE (buffer.guardIntact()) << "written past the interface's 128 bytes";
    }

    PinPropertiesBuffer none;
    EXPECT_EQ (p.dispatch (effGetInputProperties, 3, 0, none.get()), 0);
    EXPECT_EQ (p.dispatch (effGetOutputProperties, 2, 0, none.get()), 0);
    EXPECT_TRUE (none.guardIntact());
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
// ioChanged. Handed a state with the limiter on just before, it reads the look-ahead at once; nothing was
// heard since the preparation, so the state plays from the first block, bypassed as the input delayed by
// the look-ahead, with no fade, and keeps that latency.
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

    // Distinct values, so that any other delay or gain shows.
    std::vector<float> played;
    bool delayStayed = true;
    for (int block = 0; block < 40; ++block)
    {
        std::vector<float> in0 (64), in1 (64), side (64, 0.0f), out0 (64), out1 (64);
        for (int i = 0; i < 64; ++i)
        {
            in0[(size_t) i] = 0.25f + 0.001f * (float) played.size();
            in1[(size_t) i] = -in0[(size_t) i];
            played.push_back (in0[(size_t) i]);
        }
        float* inputs[] = { in0.data(), in1.data(), side.data() };
        float* outputs[] = { out0.data(), out1.data() };
        p.effect->processReplacing (p.effect, inputs, outputs, 64);
        delayStayed = delayStayed && p.effect->initialDelay == 48;

        for (int i = 0; i < 64; ++i)
        {
            const auto from = (int) played.size() - 64 + i - 48;
            const float expected = from >= 0 ? played[(size_t) from] : 0.0f;
            ASSERT_EQ (out0[(size_t) i], expected) << "block " << block << ", sample " << i;
            ASSERT_EQ (out1[(size_t) i], -expected) << "block " << block << ", sample " << i;
        }
    }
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
