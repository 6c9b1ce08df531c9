#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AEffect;

namespace qvclicks
{
    /** The built legacy-interface plug-in, loaded and driven through its binary interface only, as a host
        does: dlopen, VSTPluginMain, the dispatcher and processReplacing. The plug-in's own message thread
        (JUCE's, inside the .so) runs its timers; nothing here drives them. */
    class Vst2Plugin
    {
    public:
        /** Loads the .so and opens the effect; isOpen() says whether it worked, error() why not. */
        explicit Vst2Plugin (const std::string& path);
        ~Vst2Plugin();

        Vst2Plugin (const Vst2Plugin&) = delete;
        Vst2Plugin& operator= (const Vst2Plugin&) = delete;

        bool isOpen() const noexcept { return effect != nullptr; }
        const std::string& error() const noexcept { return problem; }

        /** Sets the rate and the largest block, then switches the plug-in on. */
        void start (double sampleRate, int blockSize);
        /** effMainsChanged 0 then 1: the host re-prepares the plug-in between two blocks. */
        void reprepare();

        /** One block: inputs are the two main channels and the side chain, outputs the main pair. */
        void process (float* const* inputs, float* const* outputs, int numSamples);

        /** The host state block (effGetChunk), copied. */
        std::vector<unsigned char> getChunk();
        /** Hands a complete host state block over (effSetChunk), from any thread but the audio thread. */
        void setChunk (const std::vector<unsigned char>& chunk);

    private:
        intptr_t dispatch (int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

        void* handle = nullptr;
        AEffect* effect = nullptr;
        std::string problem;
    };

    /** The host state block's XML text: magic "VC2!", a 32-bit little-endian length, the text, a 0 byte.
        Empty when the block is not one. */
    std::string stateText (const std::vector<unsigned char>& chunk);
    std::vector<unsigned char> stateChunk (const std::string& text);
}
