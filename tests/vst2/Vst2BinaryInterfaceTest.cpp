// Drives the built legacy-interface plug-in through its binary interface, as a host would.
#include <gtest/gtest.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
#include <dlfcn.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using Entry = AEffect* (*) (audioMasterCallback);

    intptr_t hostCallback (AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
    {
        switch (opcode)
        {
            case audioMasterVersion: return 2400;
            default: return 0;
        }
    }

    struct LoadedPlugin
    {
        LoadedPlugin()
        {
            handle = dlopen (QV_VST2_PLUGIN, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr)
                return;
            mainEntry = (Entry) dlsym (handle, "VSTPluginMain");
            legacyEntry = (Entry) dlsym (handle, "main");
            if (mainEntry != nullptr)
                effect = mainEntry (hostCallback);
        }

        ~LoadedPlugin()
        {
            if (effect != nullptr)
                dispatch (effClose);
            if (handle != nullptr)
                dlclose (handle);
        }

        intptr_t dispatch (int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
        {
            return effect->dispatcher (effect, opcode, index, value, ptr, opt);
        }

        std::string text (int opcode, int index = 0)
        {
            char buffer[256] = {};
            dispatch (opcode, index, 0, buffer);
            return buffer;
        }

        void* handle = nullptr;
        Entry mainEntry = nullptr, legacyEntry = nullptr;
        AEffect* effect = nullptr;
    };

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
}

TEST (Vst2Binary, ProcessesAndExchangesChunks)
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

    void* chunk = nullptr;
    const auto size = p.dispatch (effGetChunk, 0, 0, &chunk);
    ASSERT_GE (size, 0);
    const std::vector<char> saved ((const char*) chunk, (const char*) chunk + size);
    p.dispatch (effSetChunk, 0, (intptr_t) saved.size(), (void*) saved.data());

    p.dispatch (effMainsChanged, 0, 0);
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
