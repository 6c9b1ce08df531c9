#include "ClickAnalysis.h"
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

    SilentSpan findSilentSpan (const Recording& recording, size_t from, size_t to, size_t minRun)
    {
        const auto silentAt = [&recording] (size_t n) { return recording.channels[0][n] == 0.0f && recording.channels[1][n] == 0.0f; };

        SilentSpan span;
        to = std::min (to, recording.length());
        for (size_t n = from; n < to;)
        {
            size_t end = n;
            while (end < to && silentAt (end))
                ++end;
            if (end - n >= minRun)
            {
                if (! span.found)
                    span.from = n;
                span.found = true;
                span.to = end;
            }
            n = end + 1;
        }
        if (span.found)
            for (size_t n = span.from; n < span.to; ++n)
                span.nonZero += silentAt (n) ? 0u : 1u;
        return span;
    }

    std::vector<LoadResult> analyseLoads (const Recording& recording, const std::vector<double>& loads,
                                          const AnalysisSettings& settings)
    {
        const double rate = recording.sampleRate;
        const auto steady = (size_t) (settings.steadySeconds * rate);
        const auto window = (size_t) (settings.windowSeconds * rate);
        const auto before = [steady] (size_t at) { return at > steady ? at - steady : 0; };
        const double toneCurvature = 4.0 * std::pow (std::sin (M_PI * settings.toneHz / rate), 2.0);
        struct Steady { double curvature, peak; };
        const auto steadyBefore = [&] (size_t at)
        {
            return Steady { maxCurvature (recording, before (at), at).value, maxLevel (recording, before (at), at).value };
        };

        std::vector<LoadResult> results;
        for (size_t k = 0; k < loads.size(); ++k)
        {
            const auto load = (size_t) std::ceil (loads[k]);
            const size_t next = k + 1 < loads.size() ? (size_t) std::ceil (loads[k + 1]) : recording.length();
            const auto ms = [&] (size_t n) { return ((double) n - loads[k]) * 1000.0 / rate; };
            // The window ends before the new state's steady stretch, so the two never overlap.
            const size_t end = std::min (load + window, before (next));

            const auto previous = steadyBefore (load), following = steadyBefore (next);
            const auto steadier = previous.curvature <= following.curvature ? previous : following;
            const double reference = steadier.curvature, steadyPeak = std::max (previous.peak, following.peak);
            const auto click = maxCurvature (recording, load, end);
            const auto span = findSilentSpan (recording, load, end, settings.minSilentRun);

            LoadResult r;
            r.ratio = reference > 0.0 ? click.value / reference : INFINITY;
            r.ratioAtMs = ms (click.at);
            r.referenceOverTone = steadier.peak > 0.0 ? reference / (steadier.peak * toneCurvature) : 0.0;
            const auto peak = maxLevel (recording, load, end);
            r.peakRatio = steadyPeak > 0.0 ? peak.value / steadyPeak : INFINITY;
            r.peakAtMs = ms (peak.at);
            r.wentSilent = span.found;
            r.silentAtMs = ms (span.from);
            r.fadeInAtMs = ms (span.to);
            r.nonZeroInSilence = span.nonZero;
            results.push_back (r);
        }
        return results;
    }

    Summary summarise (const std::vector<LoadResult>& results, double clickRatio)
    {
        Summary s;
        s.loads = (int) results.size();
        if (results.empty())
            return s;

        std::vector<double> ratios;
        bool anySilent = false;
        for (const auto& r : results)
        {
            ratios.push_back (r.ratio);
            s.clicks += r.ratio > clickRatio ? 1 : 0;
            if (r.ratio > s.maxRatio)
            {
                s.maxRatio = r.ratio;
                s.maxRatioAtMs = r.ratioAtMs;
            }
            s.maxPeakRatio = std::max (s.maxPeakRatio, r.peakRatio);
            s.maxReferenceOverTone = std::max (s.maxReferenceOverTone, r.referenceOverTone);
            s.cleanSilences += r.wentSilent && r.nonZeroInSilence == 0 ? 1 : 0;
            if (! r.wentSilent)
                continue;

            const double silentMs = r.fadeInAtMs - r.silentAtMs;
            const auto widen = [anySilent] (double& low, double& high, double value)
            {
                low = anySilent ? std::min (low, value) : value;
                high = anySilent ? std::max (high, value) : value;
            };
            widen (s.minSilentMs, s.maxSilentMs, silentMs);
            widen (s.minSilentAtMs, s.maxSilentAtMs, r.silentAtMs);
            widen (s.minFadeInAtMs, s.maxFadeInAtMs, r.fadeInAtMs);
            anySilent = true;
        }

        const auto middle = ratios.begin() + (std::ptrdiff_t) (ratios.size() / 2);
        std::nth_element (ratios.begin(), middle, ratios.end());
        s.medianRatio = *middle;
        if (ratios.size() % 2 == 0)
            s.medianRatio = (s.medianRatio + *std::max_element (ratios.begin(), middle)) / 2.0;
        return s;
    }
}
