/*
 * Measures how far two recordings differ frame by frame, and finds where the sound of a single
 * recording sets in. Both scans look at the two channels of a frame together. compare keeps
 * positions as frame indexes, while findOnset returns milliseconds at the recording's own rate.
 */
#include "WavCompare.h"
#include <algorithm>
#include <cmath>

namespace qvrender
{
    namespace
    {
        bool silent (const qvclicks::Recording& r, size_t n)
        {
            return std::abs (r.channels[0][n]) <= silenceThreshold && std::abs (r.channels[1][n]) <= silenceThreshold;
        }
    }

    Comparison compare (const qvclicks::Recording& reference, const qvclicks::Recording& output)
    {
        Comparison c;
        c.sampleRate = reference.sampleRate;
        // Only frames that both have are compared: 1000 against 990 gives 990 frames and a
        // lengthDifference of 10.
        c.frames = std::min (reference.length(), output.length());
        c.lengthDifference = std::max (reference.length(), output.length()) - c.frames;
        for (size_t n = 0; n < c.frames; ++n)
        {
            double difference = 0.0;
            for (size_t ch = 0; ch < 2; ++ch)
                difference = std::max (difference, (double) std::abs (reference.channels[ch][n] - output.channels[ch][n]));
            c.largestDifference = std::max (c.largestDifference, difference);
            // The count rises only past the threshold, and its old value of 0 marks the first such
            // frame.
            if (difference > differenceThreshold && c.differing++ == 0)
                c.firstDiffering = n;
            if (silent (output, n) && ! silent (reference, n))
            {
                if (c.silentWhereSounding++ == 0)
                    c.firstSilentWhereSounding = n;
                c.lastSilentWhereSounding = n;
            }
        }
        return c;
    }

    Onset findOnset (const qvclicks::Recording& recording, double fromMs)
    {
        Onset onset;
        // A negative fromMs starts at frame 0. One past the end skips the loop, so the peak stays
        // 0 and both times stay -1.
        const auto from = (size_t) std::max (0.0, fromMs * recording.sampleRate / 1000.0);
        size_t peakAt = 0;
        for (size_t n = from; n < recording.length(); ++n)
            for (const auto& channel : recording.channels)
                if (std::abs (channel[n]) > onset.peak)
                {
                    onset.peak = std::abs (channel[n]);
                    peakAt = n;
                }
        if (onset.peak <= 0.0)
            return onset;
        onset.peakMs = 1000.0 * (double) peakAt / recording.sampleRate;
        // Stops at the peak at the latest, which reaches half of itself. With a peak of 0.8, the
        // first frame at 0.4 or more in either channel counts.
        for (size_t n = from; n <= peakAt; ++n)
            if (std::abs (recording.channels[0][n]) >= 0.5 * onset.peak || std::abs (recording.channels[1][n]) >= 0.5 * onset.peak)
            {
                onset.firstMs = 1000.0 * (double) n / recording.sampleRate;
                break;
            }
        return onset;
    }
}
