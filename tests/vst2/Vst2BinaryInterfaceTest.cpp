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

        std::string text (int opcode)
        {
            char buffer[256] = {};
            dispatch (opcode, 0, 0, buffer);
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
