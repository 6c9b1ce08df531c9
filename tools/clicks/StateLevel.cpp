#include "StateLevel.h"
#include "LoadDip.h"
#include "Tone.h"
#include "Vst2Plugin.h"
#include <algorithm>

namespace qvclicks
{
    float dryLevel (const std::string& path, const std::vector<unsigned char>& chunk, double sampleRate, int blockSize)
    {
        // The state's shortest echo comes 200 ms in: the level is read well before, once any start has settled.
        constexpr double playSeconds = 0.12, fromSeconds = 0.04, toSeconds = 0.1;
        Vst2Plugin plugin (path);
        if (! plugin.isOpen())
            return 0.0f;
        plugin.setChunk (chunk);
        plugin.start (sampleRate, blockSize);

        const auto size = (size_t) blockSize;
        std::vector<float> inLeft (size), inRight (size), sideChain (size, 0.0f), left (size), right (size);
        float* inputs[] { inLeft.data(), inRight.data(), sideChain.data() };
        float* outputs[] { left.data(), right.data() };
        Recording recording;
        recording.sampleRate = sampleRate;
        for (size_t first = 0; first < (size_t) (playSeconds * sampleRate); first += size)
        {
            for (size_t i = 0; i < size; ++i)
                inLeft[i] = inRight[i] = tone::at (first + i, sampleRate);
            plugin.process (inputs, outputs, blockSize);
            recording.channels[0].insert (recording.channels[0].end(), left.begin(), left.end());
            recording.channels[1].insert (recording.channels[1].end(), right.begin(), right.end());
        }

        const auto level = toneLevel (recording, tone::hz);
        std::vector<float> part (level.begin() + (std::ptrdiff_t) (fromSeconds * sampleRate),
                                 level.begin() + (std::ptrdiff_t) (toSeconds * sampleRate));
        const auto middle = part.begin() + (std::ptrdiff_t) (part.size() / 2);
        std::nth_element (part.begin(), middle, part.end());
        return *middle;
    }
}
