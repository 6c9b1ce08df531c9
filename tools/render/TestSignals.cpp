/*
 * Fills a two-channel recording with a sine, a click train or a single impulse, writing the left
 * channel and copying it to the right.
 */
#include "TestSignals.h"
#include <cmath>

namespace qvrender
{
    bool makeSignal (const std::string& kind, const SignalSettings& s, qvclicks::Recording& signal)
    {
        // Tested before anything is written, so an unknown kind leaves signal as it was.
        if (kind != "sine" && kind != "clicks" && kind != "impulse")
            return false;
        // Rounded to whole frames: 6 s at 48000 Hz gives 288000.
        const auto frames = (size_t) std::llround (s.seconds * s.sampleRate);
        signal.sampleRate = s.sampleRate;
        auto& left = signal.channels[0];
        left.assign (frames, 0.0f);
        if (kind == "sine")
            for (size_t n = 0; n < frames; ++n)
                left[n] = (float) (s.level * std::sin (2.0 * M_PI * s.hz * (double) n / s.sampleRate));
        else if (kind == "clicks")
            for (double ms = 0.0; (size_t) std::llround (ms * s.sampleRate / 1000.0) < frames; ms += s.everyMs)
                left[(size_t) std::llround (ms * s.sampleRate / 1000.0)] = (float) s.level;
        else if (const auto at = (size_t) std::llround (s.atMs * s.sampleRate / 1000.0); at < frames)
            left[at] = (float) s.level;
        signal.channels[1] = left;
        return true;
    }
}
