#include "ClickAnalysis.h"
#include "LoadDip.h"
#include <algorithm>
#include <cmath>

namespace qvclicks
{
    Extreme maxCurvature (const Recording& recording, size_t from, size_t to)
    {
        Extreme e;
        for (const auto& y : recording.channels)
            for (size_t n = std::max<size_t> (from, 2); n < std::min (to, y.size()); ++n)
            {
                const double d = std::abs ((double) y[n] - 2.0 * y[n - 1] + y[n - 2]);
                if (d > e.value)
                    e = { d, n };
            }
        return e;
    }

    Extreme maxLevel (const Recording& recording, size_t from, size_t to)
    {
        Extreme e;
        for (const auto& y : recording.channels)
            for (size_t n = from; n < std::min (to, y.size()); ++n)
                if (std::abs ((double) y[n]) > e.value)
                    e = { std::abs ((double) y[n]), n };
        return e;
    }

    std::vector<LoadResult> analyseLoads (const Recording& recording, const std::vector<Load>& loads,
                                          const AnalysisSettings& settings)
    {
        const double rate = recording.sampleRate;
        const auto samples = [rate] (double seconds) { return (size_t) std::ceil (seconds * rate); };
        const auto steady = samples (settings.steadySeconds), window = samples (settings.windowSeconds);
        const auto before = [steady] (size_t at) { return at > steady ? at - steady : 0; };
        const double toneCurvature = 4.0 * std::pow (std::sin (M_PI * settings.toneHz / rate), 2.0);
        const auto level = toneLevel (recording, settings.toneHz);
        struct Steady { double curvature, peak; };
        const auto steadyBefore = [&] (size_t at)
        {
            return Steady { maxCurvature (recording, before (at), at).value, maxLevel (recording, before (at), at).value };
        };

        std::vector<LoadResult> results;
        for (size_t k = 0; k < loads.size(); ++k)
        {
            const auto& call = loads[k];
            const auto load = (size_t) std::ceil (call.calledAt);
            const size_t next = k + 1 < loads.size() ? (size_t) std::ceil (loads[k + 1].calledAt) : recording.length();
            const auto ms = [&] (double n) { return (n - call.calledAt) * 1000.0 / rate; };
            // The window ends before the new state's steady stretch, so the two never overlap.
            const size_t end = std::min (load + window, before (next));

            const auto previous = steadyBefore (load), following = steadyBefore (next);
            const auto steadier = previous.curvature <= following.curvature ? previous : following;
            const double reference = steadier.curvature, steadyPeak = std::max (previous.peak, following.peak);
            const auto click = maxCurvature (recording, load, end);

            LoadResult r;
            r.ratio = reference > 0.0 ? click.value / reference : INFINITY;
            r.ratioAtMs = ms ((double) click.at);
            r.referenceOverTone = steadier.peak > 0.0 ? reference / (steadier.peak * toneCurvature) : 0.0;
            const auto peak = maxLevel (recording, load, end);
            r.peakRatio = steadyPeak > 0.0 ? peak.value / steadyPeak : INFINITY;
            r.peakAtMs = ms ((double) peak.at);

            // Every switch of the sound goes through silence: one per load, none again before the next.
            const auto steadyLevel = maxLevel (recording, before (load), load).value;
            const auto silences = findSilences (recording, level, load, next, settings.bottomLevel * (float) steadyLevel,
                                                samples (settings.mergeSeconds));
            r.silences = (int) silences.size();
            if (! silences.empty())
            {
                const auto& s = silences.front();
                r.silentAtMs = ms ((double) s.from);
                r.silentMs = (double) (s.to - s.from) * 1000.0 / rate;
                r.soundInSilence = s.sounding;
                r.switchLagMs = ((double) s.from - call.firstCallAfter) * 1000.0 / rate;
                r.switchedInTime = (double) s.from <= std::ceil (call.firstCallAfter) + (double) samples (settings.fadeSeconds);

                const auto dip = measureDip (level, s, load, end, samples (settings.quietAfterSeconds), (float) settings.heldTolerance);
                r.dipFromMs = ms (dip.from);
                r.dipToMs = ms (dip.to);
                r.levelHeld = dip.held;
                r.levelReached = call.level > 0.0f ? dip.after / call.level : 0.0;
                if (call.secondDoor)
                    r.doorWaitMs = std::min (r.silentMs, 1000.0 * settings.doorWaitSeconds);
            }
            results.push_back (r);
        }
        return results;
    }

    bool silentExactly (const LoadResult& r) noexcept
    {
        return r.silences > 0 && r.soundInSilence == 0;
    }

    bool dipsOnce (const LoadResult& r, const AnalysisSettings& settings) noexcept
    {
        return r.silences == 1 && r.levelHeld && r.dipToMs - r.dipFromMs <= 1000.0 * settings.dipLimitSeconds() + r.doorWaitMs;
    }

    bool reachesLevel (const LoadResult& r, const AnalysisSettings& settings) noexcept
    {
        return r.silences > 0 && std::abs (r.levelReached - 1.0) <= settings.heldTolerance;
    }

    void Range::add (double value) noexcept
    {
        low = any ? std::min (low, value) : value;
        high = any ? std::max (high, value) : value;
        any = true;
    }

    Summary summarise (const std::vector<LoadResult>& results, const AnalysisSettings& settings)
    {
        Summary s;
        s.loads = (int) results.size();
        if (results.empty())
            return s;

        std::vector<double> ratios;
        for (const auto& r : results)
        {
            ratios.push_back (r.ratio);
            s.clicks += r.ratio > settings.clickRatio ? 1 : 0;
            if (r.ratio > s.maxRatio)
            {
                s.maxRatio = r.ratio;
                s.maxRatioAtMs = r.ratioAtMs;
            }
            s.maxPeakRatio = std::max (s.maxPeakRatio, r.peakRatio);
            s.maxReferenceOverTone = std::max (s.maxReferenceOverTone, r.referenceOverTone);
            s.exactSilences += silentExactly (r) ? 1 : 0;
            s.singleDips += dipsOnce (r, settings) ? 1 : 0;
            s.levelsReached += reachesLevel (r, settings) ? 1 : 0;
            if (r.silences == 0)
                continue;

            s.switchesInTime += r.switchedInTime ? 1 : 0;
            s.silentMs.add (r.silentMs);
            s.silentAtMs.add (r.silentAtMs);
            s.switchLagMs.add (r.switchLagMs);
            s.dipMs.add (r.dipToMs - r.dipFromMs);
        }

        const auto middle = ratios.begin() + (std::ptrdiff_t) (ratios.size() / 2);
        std::nth_element (ratios.begin(), middle, ratios.end());
        s.medianRatio = *middle;
        if (ratios.size() % 2 == 0)
            s.medianRatio = (s.medianRatio + *std::max_element (ratios.begin(), middle)) / 2.0;
        return s;
    }
}
