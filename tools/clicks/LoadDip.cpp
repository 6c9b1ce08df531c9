#include "LoadDip.h"
#include <algorithm>
#include <cmath>

namespace qvclicks
{
    namespace
    {
        float median (const std::vector<float>& level, size_t from, size_t to)
        {
            to = std::min (to, level.size());
            if (from >= to)
                return 0.0f;
            std::vector<float> part (level.begin() + (std::ptrdiff_t) from, level.begin() + (std::ptrdiff_t) to);
            const auto middle = part.begin() + (std::ptrdiff_t) (part.size() / 2);
            std::nth_element (part.begin(), middle, part.end());
            return *middle;
        }

        /** The first sample from start, stepping by step (+1 or -1) up to but not including stop, whose level
            reaches share of target; stop when there is none. */
        size_t firstReaching (const std::vector<float>& level, size_t start, size_t stop, int step, float target, float share)
        {
            for (size_t n = start; n != stop; n += (size_t) step)
                if (level[n] >= share * target)
                    return n;
            return stop;
        }
    }

    std::vector<float> toneLevel (const Recording& recording, double toneHz)
    {
        const double sine = std::sin (2.0 * M_PI * toneHz / recording.sampleRate);
        std::vector<float> raw (recording.length(), 0.0f);
        for (const auto& y : recording.channels)
            for (size_t n = 1; n + 1 < y.size(); ++n)
            {
                const double energy = (double) y[n] * y[n] - (double) y[n - 1] * y[n + 1];
                raw[n] = std::max (raw[n], (float) (std::sqrt (std::max (energy, 0.0)) / sine));
            }

        // A step in the signal spikes the two samples whose three it falls between.
        auto level = raw;
        for (size_t n = 2; n + 2 < raw.size(); ++n)
        {
            float five[] { raw[n - 2], raw[n - 1], raw[n], raw[n + 1], raw[n + 2] };
            std::nth_element (five, five + 2, five + 5);
            level[n] = five[2];
        }
        return level;
    }

    std::vector<Silence> findSilences (const Recording& recording, const std::vector<float>& level, size_t from, size_t to,
                                       float quiet, size_t mergeGap)
    {
        const auto& left = recording.channels[0];
        const auto& right = recording.channels[1];
        const auto quietAt = [&] (size_t n) { return n >= level.size() || level[n] < quiet; };

        std::vector<Silence> found;
        const auto keepAtDipBottom = [&] (const Silence& s)
        {
            if ((s.from == 0 || quietAt (s.from - 1)) && quietAt (s.to))
                found.push_back (s);
        };

        Silence current;
        bool open = false;
        for (size_t n = from; n < std::min (to, recording.length()); ++n)
        {
            if (left[n] != 0.0f || right[n] != 0.0f)
                continue;
            if (open && n - current.to < mergeGap)
            {
                current.sounding += n - current.to;
                current.to = n + 1;
                continue;
            }
            if (open)
                keepAtDipBottom (current);
            current = { n, n + 1, 0 };
            open = true;
        }
        if (open)
            keepAtDipBottom (current);
        return found;
    }

    Dip measureDip (const std::vector<float>& level, const Silence& silence, size_t earliest, size_t latest, size_t span,
                    float heldTolerance)
    {
        const size_t third = span / 3;
        const size_t lo = std::max (earliest, silence.from > span ? silence.from - span : 0);
        const size_t hi = std::min ({ latest, silence.to + span, level.size() });
        const size_t steadyFrom = lo > third ? lo - third : 0;

        Dip dip;
        dip.before = median (level, steadyFrom, lo);
        dip.after = median (level, hi > third ? hi - third : 0, hi);

        // Back from the silence to where the fade-out began; then again against the level just before that,
        // as the state before may have moved from its level a span earlier (a host that played ahead), a
        // few times, each start nearer the true one.
        const size_t stop = steadyFrom > 0 ? steadyFrom - 1 : (size_t) -1;
        const auto fallStart = [&]
        {
            const size_t down50 = silence.from > 0 ? firstReaching (level, silence.from - 1, stop, -1, dip.before, 0.5f) : stop;
            const size_t down90 = down50 != stop ? firstReaching (level, down50, stop, -1, dip.before, 0.9f) : stop;
            return down90 != stop ? (double) down90 - (double) (down50 - down90) / 4.0 : (double) steadyFrom;
        };
        dip.from = fallStart();
        for (int pass = 0; pass < 3 && dip.from > (double) steadyFrom; ++pass)
        {
            const auto start = (size_t) dip.from;
            dip.before = median (level, std::max (steadyFrom, start > span / 20 ? start - span / 20 : 0), start);
            dip.from = fallStart();
        }

        const size_t up50 = firstReaching (level, silence.to, hi, 1, dip.after, 0.5f);
        const size_t up90 = up50 != hi ? firstReaching (level, up50, hi, 1, dip.after, 0.9f) : hi;
        dip.to = up90 != hi ? (double) up90 + (double) (up90 - up50) / 4.0 : (double) hi;

        dip.held = up90 != hi && dip.after > 0.0f;
        for (auto n = (size_t) std::ceil (dip.to); dip.held && n < hi; ++n)
            dip.held = std::abs (level[n] - dip.after) <= heldTolerance * dip.after;
        return dip;
    }
}
