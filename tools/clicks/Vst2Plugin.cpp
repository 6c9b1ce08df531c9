#include "Vst2Plugin.h"
#include <pluginterfaces/vst2.x/aeffectx.h>
#include <dlfcn.h>

namespace qvclicks
{
    namespace
    {
        using Entry = AEffect* (*) (audioMasterCallback);

        constexpr int32_t ioChangedOpcode = 13;   // fst-dev leaves it out of range
        // The program brackets around a state handed over, which fst-dev does not number.
        constexpr int beginSetProgramOpcode = 67, endSetProgramOpcode = 68, beginLoadProgramOpcode = 76;
        constexpr uint32_t chunkMagic = 0x21324356;   // "VC2!" read little-endian

        uint32_t readLittleEndian (const unsigned char* p)
        {
            return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
        }

        void appendLittleEndian (std::vector<unsigned char>& out, uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                out.push_back ((unsigned char) (value >> (8 * i)));
        }
    }

    struct Vst2Plugin::TimeInfo
    {
        t_fstTimeInfo info {};
    };

    intptr_t Vst2Plugin::hostCallback (AEffect* from, int32_t opcode, int32_t, intptr_t, void*, float)
    {
        // user is set once VSTPluginMain has returned; the plug-in asks nothing of its host before that
        // but the version.
        const auto* self = from != nullptr ? static_cast<const Vst2Plugin*> (from->user) : nullptr;
        switch (opcode)
        {
            case audioMasterAutomate:
                if (auto* listener = self != nullptr ? self->automation.load() : nullptr)
                    listener->automated();
                return 0;
            case audioMasterVersion: return 2400;
            case ioChangedOpcode:    return 1;
            case audioMasterGetCurrentProcessLevel: return self != nullptr ? self->answers.processLevel : 0;
            case audioMasterGetTime:
                return self != nullptr && self->answers.transport ? (intptr_t) &self->time->info : 0;
            default:                 return 0;
        }
    }

    Vst2Plugin::Vst2Plugin (const std::string& path, HostAnswers hostAnswers)
        : answers (hostAnswers), time (std::make_unique<TimeInfo>())
    {
        time->info.tempo = 120.0;
        time->info.timeSigNumerator = time->info.timeSigDenominator = 4;
        time->info.flags = kVstTempoValid | kVstTransportPlaying;

        handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            problem = dlerror();
            return;
        }
        const auto entry = (Entry) dlsym (handle, "VSTPluginMain");
        if (entry == nullptr)
        {
            problem = path + ": no VSTPluginMain";
            return;
        }
        effect = entry (hostCallback);
        if (effect == nullptr || effect->magic != kEffectMagic || effect->numOutputs != 2 || effect->numInputs != 3)
        {
            problem = path + ": not a stereo effect with a side-chain pin";
            effect = nullptr;
            return;
        }
        effect->user = this;
        dispatch (effOpen);
    }

    Vst2Plugin::~Vst2Plugin()
    {
        if (effect != nullptr)
        {
            dispatch (effMainsChanged, 0, 0);
            dispatch (effClose);
        }
        if (handle != nullptr)
            dlclose (handle);
    }

    intptr_t Vst2Plugin::dispatch (int opcode, int index, intptr_t value, void* ptr, float opt)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    void Vst2Plugin::start (double sampleRate, int blockSize)
    {
        setRateAndBlock (sampleRate, blockSize);
        dispatch (effMainsChanged, 0, 1);
    }

    void Vst2Plugin::setRateAndBlock (double sampleRate, int blockSize)
    {
        time->info.sampleRate = sampleRate;
        dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        dispatch (effSetBlockSize, 0, blockSize);
    }

    void Vst2Plugin::reprepare()
    {
        dispatch (effMainsChanged, 0, 0);
        dispatch (effMainsChanged, 0, 1);
    }

    void Vst2Plugin::suspend()
    {
        dispatch (effMainsChanged, 0, 0);
    }

    void Vst2Plugin::resume()
    {
        dispatch (effMainsChanged, 0, 1);
    }

    void Vst2Plugin::rewind() noexcept
    {
        time->info.samplePos = 0.0;
    }

    void Vst2Plugin::process (float* const* inputs, float* const* outputs, int numSamples)
    {
        effect->processReplacing (effect, const_cast<float**> (inputs), const_cast<float**> (outputs), numSamples);
        time->info.samplePos += numSamples;
    }

    std::vector<unsigned char> Vst2Plugin::getChunk()
    {
        void* data = nullptr;
        const auto size = dispatch (effGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr)
            return {};
        const auto* bytes = static_cast<const unsigned char*> (data);
        return { bytes, bytes + size };
    }

    void Vst2Plugin::setChunk (const std::vector<unsigned char>& chunk)
    {
        dispatch (effSetChunk, 0, (intptr_t) chunk.size(), const_cast<unsigned char*> (chunk.data()));
    }

    void Vst2Plugin::setProgramChunk (const std::vector<unsigned char>& chunk)
    {
        dispatch (beginLoadProgramOpcode);
        dispatch (beginSetProgramOpcode);
        dispatch (effSetChunk, 1, (intptr_t) chunk.size(), const_cast<unsigned char*> (chunk.data()));
        dispatch (endSetProgramOpcode);
    }

    void Vst2Plugin::setAutomationListener (AutomationListener* listener) noexcept
    {
        automation.store (listener);
    }

    int Vst2Plugin::latency() const noexcept
    {
        return effect->initialDelay;
    }

    int Vst2Plugin::numParameters() const noexcept
    {
        return effect->numParams;
    }

    std::string Vst2Plugin::parameterName (int index)
    {
        char name[256] {};   // hosts allow more than the 8 characters the interface names
        dispatch (effGetParamName, index, 0, name);
        return name;
    }

    float Vst2Plugin::getParameter (int index)
    {
        return effect->getParameter (effect, index);
    }

    void Vst2Plugin::setParameter (int index, float value)
    {
        effect->setParameter (effect, index, value);
    }

    std::vector<float> Vst2Plugin::getParameters()
    {
        std::vector<float> values;
        for (int i = 0; i < numParameters(); ++i)
            values.push_back (getParameter (i));
        return values;
    }

    bool Vst2Plugin::openEditor (void* parentWindow)
    {
        ERect* rect = nullptr;
        dispatch (effEditGetRect, 0, 0, &rect);   // hosts size their window by it first
        return dispatch (effEditOpen, 0, 0, parentWindow) == 1;
    }

    void Vst2Plugin::idleEditor()
    {
        dispatch (effEditIdle);
    }

    void Vst2Plugin::closeEditor()
    {
        dispatch (effEditClose);
    }

    std::string stateText (const std::vector<unsigned char>& chunk)
    {
        if (chunk.size() < 9 || readLittleEndian (chunk.data()) != chunkMagic
            || readLittleEndian (chunk.data() + 4) != chunk.size() - 9 || chunk.back() != 0)
            return {};
        return { chunk.begin() + 8, chunk.end() - 1 };
    }

    std::vector<unsigned char> stateChunk (const std::string& text)
    {
        std::vector<unsigned char> chunk;
        appendLittleEndian (chunk, chunkMagic);
        appendLittleEndian (chunk, (uint32_t) text.size());
        chunk.insert (chunk.end(), text.begin(), text.end());
        chunk.push_back (0);
        return chunk;
    }
}
