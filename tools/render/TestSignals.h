#pragma once

#include "ClickAnalysis.h"
#include <string>

/** The test inputs of an offline render: stereo, the same in both channels. */
namespace qvrender
{
    struct SignalSettings
    {
        double seconds = 6.0, sampleRate = 48000.0;
        double hz = 440.0;        // sine
        double level = 0.5;
        double everyMs = 250.0;   // clicks: one sample at the level this often, from the first frame
        double atMs = 0.0;        // impulse: one sample at the level here
    };

    /** kind: "sine", "clicks" or "impulse"; false for another kind. */
    bool makeSignal (const std::string& kind, const SignalSettings& settings, qvclicks::Recording& signal);
}
