#pragma once

#include "ClickAnalysis.h"
#include <string>

namespace qvclicks
{
    /** Writes the recording as a 32-bit float stereo WAV file; false when the file could not be written. */
    bool writeWav (const Recording& recording, const std::string& path);

    /** Reads a WAV file of 16, 24 or 32-bit integer or 32 or 64-bit float samples (plain or extensible
        format) into a stereo recording; a mono file fills both channels, channels past the second are left
        out. The text of the problem, or empty. */
    std::string readWav (const std::string& path, Recording& recording);
}
