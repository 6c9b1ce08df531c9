#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AEffect;

namespace qvclicks
{
    /** What the host answers the plug-in's questions. By default: no process level (0) and no time info,
        a plain effect slot. An offline editor answers its own level (Audacity 3.2.4: 1) and a playing
        transport at 120 bpm. */
    struct HostAnswers
    {
        int processLevel = 0;   // audioMasterGetCurrentProcessLevel: 2 real time, 4 offline
        bool transport = false; // audioMasterGetTime: playing at 120 bpm in 4/4, the position counting on
    };

    /** Told of each parameter change the plug-in tells its host of (audioMasterAutomate), on the thread
        that changed it, before the plug-in goes on. */
    class AutomationListener
    {
    public:
        virtual ~AutomationListener() = default;
        virtual void automated() = 0;
    };

    /** The built legacy-interface plug-in, loaded and driven through its binary interface only, as a host
        does: dlopen, VSTPluginMain, the dispatcher and processReplacing. The plug-in's own message thread
        (JUCE's, inside the .so) runs its timers; nothing here drives them. */
    class Vst2Plugin
    {
    public:
        /** Loads the .so and opens the effect; isOpen() says whether it worked, error() why not. */
        explicit Vst2Plugin (const std::string& path, HostAnswers answers = {});
        ~Vst2Plugin();

        Vst2Plugin (const Vst2Plugin&) = delete;
        Vst2Plugin& operator= (const Vst2Plugin&) = delete;

        bool isOpen() const noexcept { return effect != nullptr; }
        const std::string& error() const noexcept { return problem; }

        /** Sets the rate and the largest block, then switches the plug-in on. */
        void start (double sampleRate, int blockSize);
        /** effMainsChanged 0 then 1: the host re-prepares the plug-in between two blocks. */
        void reprepare();
        /** effMainsChanged 0 alone: the host switches the plug-in off, as before a state it restores. */
        void suspend();
        /** effMainsChanged 1 alone: the host prepares the plug-in again and switches it on. */
        void resume();
        /** effSetSampleRate and effSetBlockSize alone, without switching the plug-in off and on. */
        void setRateAndBlock (double sampleRate, int blockSize);
        /** The transport's position (samplePos) back to 0, as an audio editor's next render starts from its
            beginning; each block counts it on from there. Only heard with HostAnswers::transport. */
        void rewind() noexcept;

        /** One block: inputs are the two main channels and the side chain, outputs the main pair. */
        void process (float* const* inputs, float* const* outputs, int numSamples);

        /** The host state block (effGetChunk), copied. */
        std::vector<unsigned char> getChunk();
        /** Hands a complete host state block over (effSetChunk), from any thread but the audio thread. */
        void setChunk (const std::vector<unsigned char>& chunk);
        /** The same block as one program, the way Audacity hands it over: effBeginLoadProgram,
            effBeginSetProgram, effSetChunk with index 1, effEndSetProgram. */
        void setProgramChunk (const std::vector<unsigned char>& chunk);

        /** From now on listener hears of the plug-in's parameter changes (nullptr: nobody). Any thread. */
        void setAutomationListener (AutomationListener* listener) noexcept;

        /** The latency the plug-in reports (AEffect::initialDelay), in samples. */
        int latency() const noexcept;
        int numParameters() const noexcept;
        std::string parameterName (int index);
        float getParameter (int index);
        void setParameter (int index, float value);
        /** Every parameter's value, by index. */
        std::vector<float> getParameters();

        /** The editor, as a host opens it in a window of its own (effEditGetRect, then effEditOpen): from then
            until closeEditor() the framework's wrapper makes the calling thread the plug-in's message thread,
            which runs the plug-in's messages only when idleEditor() is called on it. False when the plug-in
            opened none. */
        bool openEditor (void* parentWindow);
        /** effEditIdle: the plug-in's messages run. */
        void idleEditor();
        /** effEditClose, on the thread that opened the editor. */
        void closeEditor();

    private:
        intptr_t dispatch (int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
        static intptr_t hostCallback (AEffect*, int32_t opcode, int32_t, intptr_t, void*, float);

        struct TimeInfo;
        HostAnswers answers;
        std::unique_ptr<TimeInfo> time;
        std::atomic<AutomationListener*> automation { nullptr };
        void* handle = nullptr;
        AEffect* effect = nullptr;
        std::string problem;
    };

    /** The host state block's XML text: magic "VC2!", a 32-bit little-endian length, the text, a 0 byte.
        Empty when the block is not one. */
    std::string stateText (const std::vector<unsigned char>& chunk);
    std::vector<unsigned char> stateChunk (const std::string& text);
}
