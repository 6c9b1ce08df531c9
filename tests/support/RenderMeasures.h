#pragma once

// What a render through a built plug-in is measured by, in both host test programs: an input of tone
// bursts, how much of a render differs from a reference render, and how much of it is silent where the
// reference sounds. Plain arrays only: the legacy-interface tests link no framework.
#include <algorithm>
#include <cmath>
#include <vector>

namespace qvtest
{
    /** Two channels of audio, not owned. */
    struct StereoView
    {
        const float* left;
        const float* right;
        int length;

        StereoView from (int start) const { return { left + start, right + start, length - start }; }
        StereoView upTo (int end) const { return { left, right, end }; }
    };

    /** Two channels of audio. */
    struct Stereo
    {
        explicit Stereo (int length = 0) : left ((size_t) length), right ((size_t) length) {}
        StereoView view() const { return { left.data(), right.data(), (int) left.size() }; }
        int length() const { return (int) left.size(); }

        std::vector<float> left, right;
    };

    /** A sample is silent when both channels are at most this. */
    constexpr float silenceLevel = 1.0e-5f;

    inline double toMs (int samples, double sampleRate) { return 1000.0 * samples / sampleRate; }

    /** a and b differ at sample i, on either channel, by more than tolerance. */
    inline bool differAt (StereoView a, StereoView b, int i, float tolerance)
    {
        return std::abs (a.left[i] - b.left[i]) > tolerance || std::abs (a.right[i] - b.right[i]) > tolerance;
    }

    /** The time in which a and b differ, on either channel, by more than tolerance. */
    inline double differingMs (StereoView a, StereoView b, double sampleRate, float tolerance = 1.0e-4f)
    {
        int differing = 0;
        for (int i = 0; i < std::min (a.length, b.length); ++i)
            if (differAt (a, b, i, tolerance))
                ++differing;
        return toMs (differing + std::abs (a.length - b.length), sampleRate);
    }

    /** The time in which rendered is silent on both channels while reference sounds on either. */
    inline double silentWhereSoundingMs (StereoView rendered, StereoView reference, double sampleRate)
    {
        const auto silent = [] (StereoView s, int i) { return std::abs (s.left[i]) <= silenceLevel && std::abs (s.right[i]) <= silenceLevel; };
        int count = 0;
        for (int i = 0; i < std::min (rendered.length, reference.length); ++i)
            if (silent (rendered, i) && ! silent (reference, i))
                ++count;
        return toMs (count, sampleRate);
    }

    /** Tone bursts starting at once: 125 ms of a tone (440 Hz left, 550 Hz right) every 250 ms. A load
        before the first block is heard from the first sample on, and each burst's echoes stand apart. */
    inline Stereo toneBursts (double sampleRate, double seconds)
    {
        Stereo s ((int) (sampleRate * seconds));
        const int period = (int) (sampleRate * 0.25);
        for (int i = 0; i < s.length(); ++i)
        {
            if (i % period >= period / 2)
                continue;
            const double t = i / sampleRate;
            s.left[(size_t) i] = (float) (0.3 * std::sin (2.0 * M_PI * 440.0 * t));
            s.right[(size_t) i] = (float) (0.3 * std::sin (2.0 * M_PI * 550.0 * t));
        }
        return s;
    }
}
