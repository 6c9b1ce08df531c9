#pragma once

#include "ClickAnalysis.h"
#include <string>

namespace qvclicks
{
    /** Writes the recording as a 32-bit float stereo WAV file; false when the file could not be written. */
    bool writeWav (const Recording& recording, const std::string& path);
}
