#pragma once

#include <string>
#include <vector>

/** The level a state plays the tone at, as a load of it should reach once its fade-in is over. */
namespace qvclicks
{
    /** The tone's level (amplitude) out of a fresh instance of the plug-in at path that holds nothing but
        chunk, before its first echo: the state's dry sound alone. 0 when the plug-in does not open. */
    float dryLevel (const std::string& path, const std::vector<unsigned char>& chunk, double sampleRate, int blockSize);
}
