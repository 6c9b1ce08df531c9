#include "WavFile.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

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

    namespace
    {
        uint32_t get (const std::string& bytes, size_t at, int count)
        {
            uint32_t value = 0;
            for (int i = 0; i < count; ++i)
                value |= (uint32_t) (unsigned char) bytes[at + (size_t) i] << (8 * i);
            return value;
        }

        /** One sample of the given format at a byte position, as a float. */
        float sampleAt (const std::string& bytes, size_t at, bool isFloat, int bits)
        {
            if (isFloat && bits == 32)
            {
                const auto raw = get (bytes, at, 4);
                float value;
                std::memcpy (&value, &raw, 4);
                return value;
            }
            if (isFloat)
            {
                const uint64_t raw = get (bytes, at, 4) | ((uint64_t) get (bytes, at + 4, 4) << 32);
                double value;
                std::memcpy (&value, &raw, 8);
                return (float) value;
            }
            // Integers: shifted to the top of 32 bits, so the sign comes with them.
            const auto raw = (int32_t) (get (bytes, at, bits / 8) << (32 - bits));
            return (float) ((double) raw / 2147483648.0);
        }
    }

    std::string readWav (const std::string& path, Recording& recording)
    {
        std::ifstream in (path, std::ios::binary);
        const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        if (bytes.size() < 12 || bytes.compare (0, 4, "RIFF") != 0 || bytes.compare (8, 4, "WAVE") != 0)
            return path + ": not a WAV file";

        int format = 0, channels = 0, bits = 0;
        uint32_t rate = 0;
        size_t dataAt = 0, dataBytes = 0;
        for (size_t at = 12; at + 8 <= bytes.size();)
        {
            const auto id = bytes.substr (at, 4);
            const size_t size = get (bytes, at + 4, 4);
            if (id == "fmt " && size >= 16 && at + 8 + size <= bytes.size())
            {
                format = (int) get (bytes, at + 8, 2);
                channels = (int) get (bytes, at + 10, 2);
                rate = get (bytes, at + 12, 4);
                bits = (int) get (bytes, at + 22, 2);
                if (format == 0xfffe && size >= 40)   // extensible: the sub-format's first two bytes
                    format = (int) get (bytes, at + 32, 2);
            }
            else if (id == "data")
            {
                dataAt = at + 8;
                dataBytes = std::min (size, bytes.size() - dataAt);
                break;
            }
            at += 8 + size + (size & 1);
        }

        const bool isFloat = format == 3;
        if (! ((format == 1 && (bits == 16 || bits == 24 || bits == 32)) || (isFloat && (bits == 32 || bits == 64)))
            || channels < 1 || rate == 0 || dataAt == 0)
            return path + ": not 16, 24 or 32-bit integer or 32 or 64-bit float samples with a data chunk";

        const size_t frameBytes = (size_t) channels * (size_t) bits / 8, frames = dataBytes / frameBytes;
        recording.sampleRate = rate;
        for (int c = 0; c < 2; ++c)
        {
            auto& channel = recording.channels[(size_t) c];
            channel.resize (frames);
            const size_t offset = (size_t) std::min (c, channels - 1) * (size_t) bits / 8;
            for (size_t n = 0; n < frames; ++n)
                channel[n] = sampleAt (bytes, dataAt + n * frameBytes + offset, isFloat, bits);
        }
        return {};
    }
}
