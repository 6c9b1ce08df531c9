#pragma once

// The built legacy-interface plug-in loaded with dlopen and driven through its binary interface, as a host
// does, and the waits for what its own message thread does.
#include <pluginterfaces/vst2.x/aeffectx.h>
#include <dlfcn.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qvtest::vst2
{
    using Entry = AEffect* (*) (audioMasterCallback);

    // The host's ioChanged call as hosts number it; fst-dev leaves it out of range.
    constexpr int32_t ioChangedOpcode = 13;
    inline std::atomic<int> ioChangedCalls { 0 };   // the plug-in calls from its own message thread

    inline intptr_t hostCallback (AEffect*, int32_t opcode, int32_t, intptr_t, void*, float);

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
            if (effect != nullptr)
                effect->user = this;   // the host's own field: how the host callback tells its instances apart
        }

        ~LoadedPlugin()
        {
            if (effect != nullptr)
                dispatch (effClose);
            if (handle != nullptr)
                dlclose (handle);
        }

        LoadedPlugin (const LoadedPlugin&) = delete;
        LoadedPlugin& operator= (const LoadedPlugin&) = delete;

        intptr_t dispatch (int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
        {
            return effect->dispatcher (effect, opcode, index, value, ptr, opt);
        }

        /** Sets the rate and the largest block, then switches the plug-in on. */
        void prepare (float sampleRate, int blockSize)
        {
            dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
            dispatch (effSetBlockSize, 0, blockSize);
            dispatch (effMainsChanged, 0, 1);
        }

        std::vector<unsigned char> getChunk()
        {
            void* chunk = nullptr;
            const auto size = dispatch (effGetChunk, 0, 0, &chunk);
            if (size <= 0 || chunk == nullptr)
                return {};
            return std::vector<unsigned char> ((const unsigned char*) chunk, (const unsigned char*) chunk + size);
        }

        void setChunk (std::vector<unsigned char> chunk)
        {
            dispatch (effSetChunk, 0, (intptr_t) chunk.size(), chunk.data());
        }

        std::string text (int opcode, int index = 0)
        {
            char buffer[256] = {};
            dispatch (opcode, index, 0, buffer);
            return buffer;
        }

        /** The index of the parameter with this name, or -1. */
        int parameterIndex (const std::string& name)
        {
            for (int i = 0; i < effect->numParams; ++i)
                if (text (effGetParamName, i) == name)
                    return i;
            return -1;
        }

        void* handle = nullptr;
        Entry mainEntry = nullptr, legacyEntry = nullptr;
        AEffect* effect = nullptr;
        /** What the host answers when asked for its process level: 4 while it renders offline. The
            framework's wrapper asks when it is switched on and at the first block after that. */
        std::atomic<int> processLevel { kVstProcessLevelRealtime };
        /** How long the host takes to hear of a parameter change (audioMasterAutomate), as a host that
            records automation or updates its own controls does. */
        std::atomic<int> automateMicroseconds { 0 };
    };

    inline intptr_t hostCallback (AEffect* effect, int32_t opcode, int32_t, intptr_t, void*, float)
    {
        auto* host = effect != nullptr ? static_cast<LoadedPlugin*> (effect->user) : nullptr;
        switch (opcode)
        {
            case audioMasterVersion: return 2400;
            case audioMasterAutomate:
                if (host != nullptr && host->automateMicroseconds > 0)
                    std::this_thread::sleep_for (std::chrono::microseconds (host->automateMicroseconds.load()));
                return 0;
            case ioChangedOpcode: ++ioChangedCalls; return 1;
            case audioMasterGetCurrentProcessLevel:
                return host != nullptr ? host->processLevel.load() : kVstProcessLevelRealtime;
            default: return 0;
        }
    }

    /** The chunk's XML text (between the 8-byte header and the terminating zero). */
    inline std::string chunkText (const std::vector<unsigned char>& chunk)
    {
        return chunk.size() > 9 ? std::string (chunk.begin() + 8, chunk.end() - 1) : std::string();
    }

    inline std::vector<unsigned char> chunkWithText (const std::string& text)
    {
        std::vector<unsigned char> chunk { 0x56, 0x43, 0x32, 0x21 };
        const auto n = (uint32_t) text.size();
        for (int i = 0; i < 4; ++i)
            chunk.push_back ((unsigned char) (n >> (8 * i)));
        chunk.insert (chunk.end(), text.begin(), text.end());
        chunk.push_back (0);
        return chunk;
    }

    /** Waits for the plug-in's own message thread to bring condition about. */
    template <typename Condition>
    bool waitFor (Condition condition)
    {
        for (int waited = 0; waited < 60000; waited += 20)   // bounded for a loaded machine
        {
            if (condition())
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return condition();
    }

    /** Waits until every parameter of p holds the value reference's holds: a state whose parameters are
        moved off their defaults has then been applied (the state read back shows it at once). idle() runs
        before each look: a host with the editor open idles it, which runs the plug-in's messages. */
    inline bool waitForParametersOf (LoadedPlugin& p, LoadedPlugin& reference, const std::function<void()>& idle = [] {})
    {
        return waitFor ([&]
        {
            idle();
            for (int i = 0; i < p.effect->numParams; ++i)
                if (std::abs (p.effect->getParameter (p.effect, i) - reference.effect->getParameter (reference.effect, i)) > 1.0e-6f)
                    return false;
            return true;
        });
    }
}
