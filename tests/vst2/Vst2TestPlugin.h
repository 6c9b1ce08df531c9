#pragma once

// The built legacy-interface plug-in loaded with dlopen and driven through its binary interface, as a host
// does: the host's record of the parameter changes it hears of, its audio thread, and the waits for what
// the plug-in's own message thread does.
#include <pluginterfaces/vst2.x/aeffectx.h>
#include <dlfcn.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qvtest::vst2
{
    using Entry = AEffect* (*) (audioMasterCallback);

    // The host's ioChanged call as hosts number it; fst-dev leaves it out of range.
    constexpr int32_t ioChangedOpcode = 13;
    inline std::atomic<int> ioChangedCalls { 0 };   // the plug-in calls from its own message thread

    inline intptr_t hostCallback (AEffect*, int32_t opcode, int32_t, intptr_t, void*, float);

    /** A parameter change the plug-in announced to the host (audioMasterAutomate): which parameter, its
        new value, the thread it came on and when. */
    struct Announcement
    {
        int index;
        float value;
        std::thread::id thread;
        std::chrono::steady_clock::time_point at;
    };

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
        /** The host's timeline, as an audio editor answers audioMasterGetTime: its position in samples,
            which the host moves on by each call, at 120 bpm, not playing. Answered only while givesTime is
            set (by default the host gives no time info). */
        std::atomic<bool> givesTime { false };
        VstTimeInfo timeInfo = editorsTimeInfo();

        static VstTimeInfo editorsTimeInfo()
        {
            VstTimeInfo info {};
            info.sampleRate = 48000.0;
            info.tempo = 120.0;
            info.timeSigNumerator = info.timeSigDenominator = 4;
            info.flags = kVstTempoValid | kVstNanosValid;
            return info;
        }

        /** The parameter changes announced since the last call, in order. Any thread. */
        std::vector<Announcement> takeAnnouncements()
        {
            const std::lock_guard<std::mutex> lock (announcedLock);
            return std::exchange (announced, {});
        }

        /** The host callback's record of an announcement. */
        void recordAnnouncement (int index, float value)
        {
            const std::lock_guard<std::mutex> lock (announcedLock);
            announced.push_back ({ index, value, std::this_thread::get_id(), std::chrono::steady_clock::now() });
        }

    private:
        std::mutex announcedLock;
        std::vector<Announcement> announced;
    };

    inline intptr_t hostCallback (AEffect* effect, int32_t opcode, int32_t index, intptr_t, void*, float opt)
    {
        auto* host = effect != nullptr ? static_cast<LoadedPlugin*> (effect->user) : nullptr;
        switch (opcode)
        {
            case audioMasterVersion: return 2400;
            case audioMasterAutomate:
                if (host != nullptr)
                    host->recordAnnouncement (index, opt);
                if (host != nullptr && host->automateMicroseconds > 0)
                    std::this_thread::sleep_for (std::chrono::microseconds (host->automateMicroseconds.load()));
                return 0;
            case ioChangedOpcode: ++ioChangedCalls; return 1;
            case audioMasterGetCurrentProcessLevel:
                return host != nullptr ? host->processLevel.load() : kVstProcessLevelRealtime;
            case audioMasterGetTime:
                return host != nullptr && host->givesTime ? (intptr_t) &host->timeInfo : 0;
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

    /** Every parameter's value as the host reads it (getParameter). */
    inline std::vector<float> parameterValues (LoadedPlugin& p)
    {
        std::vector<float> values;
        for (int i = 0; i < p.effect->numParams; ++i)
            values.push_back (p.effect->getParameter (p.effect, i));
        return values;
    }

    /** The parameters of p that do not hold the value reference's holds, as "index: value, not expected"
        lines; empty when they all do. */
    inline std::string parametersUnlike (LoadedPlugin& p, LoadedPlugin& reference)
    {
        const auto ours = parameterValues (p), theirs = parameterValues (reference);
        std::ostringstream unlike;
        for (size_t i = 0; i < ours.size(); ++i)
            if (i >= theirs.size() || std::abs (ours[i] - theirs[i]) > 1.0e-6f)
                unlike << i << ": " << ours[i] << ", not " << (i < theirs.size() ? theirs[i] : -1.0f) << "\n";
        return unlike.str();
    }

    /** Waits until every timer of 500 ms or less that any instance started before the call has fired,
        running meanwhile() before each look (a host with the editor open idles it there, which runs the
        plug-in's messages). Every instance loaded from the file shares one copy of the framework, whose
        timers fire in the order they fall due, and the plug-in marks its preset modified ("*" after its
        name) 500 ms after a parameter change: a hidden instance of its own changes its spare parameter and
        waits for the mark. */
    inline bool waitForPluginTimersDue (const std::function<void()>& meanwhile = [] {})
    {
        LoadedPlugin witness;
        witness.dispatch (effOpen);
        witness.effect->setParameter (witness.effect, witness.parameterIndex ("Dummy01"), 0.75f);
        return waitFor ([&]
        {
            meanwhile();
            return chunkText (witness.getChunk()).find ("presetName=\"Preset*\"") != std::string::npos;
        });
    }

    /** A host's audio thread: plays blocks of a steady signal through a prepared plug-in from construction
        until it goes, one block per block's length (real time) or as fast as the plug-in allows (offline). */
    class BlockPlayer
    {
    public:
        BlockPlayer (LoadedPlugin& p, int blockSize, double sampleRate, bool paced)
            : thread ([this, &p, blockSize, sampleRate, paced]
              {
                  std::vector<float> left ((size_t) blockSize, 0.25f), right ((size_t) blockSize, -0.25f),
                                     side ((size_t) blockSize, 0.0f), out0 ((size_t) blockSize), out1 ((size_t) blockSize);
                  float* inputs[] = { left.data(), right.data(), side.data() };
                  float* outputs[] = { out0.data(), out1.data() };
                  const auto period = std::chrono::duration<double> (blockSize / sampleRate);
                  auto next = std::chrono::steady_clock::now();
                  while (! stopping)
                  {
                      p.effect->processReplacing (p.effect, inputs, outputs, blockSize);
                      ++played;
                      if (paced)
                          std::this_thread::sleep_until (next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period));
                  }
              })
        {
        }

        ~BlockPlayer()
        {
            stopping = true;
            thread.join();
        }

        /** Waits until n more blocks than now have been played. */
        bool waitForBlocks (int n)
        {
            const int target = played.load() + n;
            return waitFor ([&] { return played.load() >= target; });
        }

    private:
        std::atomic<bool> stopping { false };
        std::atomic<int> played { 0 };
        std::thread thread;   // last: starts once the flags are there
    };
}
