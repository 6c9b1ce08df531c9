#include "WavFile.h"
#include <cstdint>
#include <fstream>

namespace qvclicks
{
    namespace
    {
        void put (std::ofstream& out, uint32_t value, int bytes)
        {
            for (int i = 0; i < bytes; ++i)
                out.put ((char) (value >> (8 * i)));
        }
    }

    bool writeWav (const Recording& recording, const std::string& path)
    {
        std::ofstream out (path, std::ios::binary);
        const uint32_t channels = 2, bytesPerSample = 4, rate = (uint32_t) recording.sampleRate;
        const auto dataBytes = (uint32_t) (recording.length() * channels * bytesPerSample);

        out.write ("RIFF", 4);
        put (out, 36 + dataBytes, 4);
        out.write ("WAVEfmt ", 8);
        put (out, 16, 4);
        put (out, 3, 2);   // IEEE float
        put (out, channels, 2);
        put (out, rate, 4);
        put (out, rate * channels * bytesPerSample, 4);
        put (out, channels * bytesPerSample, 2);
        put (out, 8 * bytesPerSample, 2);
        out.write ("data", 4);
        put (out, dataBytes, 4);
        for (size_t n = 0; n < recording.length(); ++n)
            for (const auto& channel : recording.channels)
                out.write (reinterpret_cast<const char*> (&channel[n]), sizeof (float));
        return out.good();
    }
}
