#include "ClickReport.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qvclicks
{
    namespace
    {
        template <typename... Values>
        std::string format (const char* pattern, Values... values)
        {
            char text[200];
            std::snprintf (text, sizeof (text), pattern, values...);
            return text;
        }

        /** The largest of a figure per call (RunRecord's processMs or lateMs) among the calls that start
            in [from, to) samples; the whole run by default. */
        double largest (const std::vector<float>& perCall, int callSize, double from = 0.0, double to = INFINITY)
        {
            double value = 0.0;
            for (size_t b = 0; b < perCall.size(); ++b)
            {
                const auto first = (double) (b * (size_t) callSize);
                if (first >= from && first < to)
                    value = std::max (value, (double) perCall[b]);
            }
            return value;
        }

        std::string range (double low, double high)
        {
            return format ("%.1f-%.1f", low, high);
        }

        /** How the host calls: "1x512", "16x256" (a burst of 16 calls of 256 samples per period), and
            "16x256/5s" when it pauses 5 s before each load. */
        std::string callsOf (int burst, int callSize, double pauseSeconds)
        {
            return format ("%dx%d", burst, callSize) + (pauseSeconds > 0.0 ? format ("/%gs", pauseSeconds) : std::string());
        }

        void printHeader()
        {
            std::printf ("%-9s %6s %5s %-10s %5s %6s %8s %7s %7s %8s %-8s %-11s %-11s %-12s %5s %7s %7s\n", "case", "rate", "block", "calls", "loads", "clicks",
                         "max", "median", "max@ms", "ref/tone", "silence", "span ms", "silent@ms", "fade-in@ms", "peak", "proc ms", "late ms");
        }

        void printRow (const Row& row)
        {
            const auto& s = row.summary;
            std::printf ("%-9s %6.0f %5d %-10s ", caseName (row.loadCase), row.sampleRate, row.blockSize,
                         callsOf (row.burst, row.callSize, row.pauseSeconds).c_str());
            if (! row.ran)
            {
                std::printf ("did not run\n");
                return;
            }
            const auto silence = s.cleanSilences == s.loads ? std::string ("yes") : format ("no %d/%d", s.cleanSilences, s.loads);
            std::printf ("%5d %6d %8.1f %7.1f %7.1f %8.1f %-8s %-11s %-11s %-12s %5.2f %7.2f %7.2f%s\n", s.loads, s.clicks, s.maxRatio,
                         s.medianRatio, s.maxRatioAtMs, s.maxReferenceOverTone, silence.c_str(), range (s.minSilentMs, s.maxSilentMs).c_str(),
                         range (s.minSilentAtMs, s.maxSilentAtMs).c_str(), range (s.minFadeInAtMs, s.maxFadeInAtMs).c_str(),
                         s.maxPeakRatio, row.maxProcessMs, row.maxLatenessMs, row.realTime ? "" : " (not real-time)");
        }
    }

    Row rowFor (const RunSettings& settings)
    {
        Row row;
        row.loadCase = settings.loadCase;
        row.sampleRate = settings.sampleRate;
        row.blockSize = settings.blockSize;
        row.callSize = samplesPerCall (settings);
        row.burst = settings.burst;
        row.pauseSeconds = settings.pauseSeconds;
        return row;
    }

    Row rowOf (const RunSettings& settings, const RunRecord& record, const std::vector<LoadResult>& results,
               const AnalysisSettings& analysis)
    {
        auto row = rowFor (settings);
        row.ran = true;
        row.summary = summarise (results, analysis.clickRatio);
        row.realTime = record.realTime;
        row.maxProcessMs = largest (record.processMs, row.callSize);
        row.maxLatenessMs = largest (record.lateMs, row.callSize);
        return row;
    }

    std::string describeLoads (const RunSettings& settings, const RunRecord& record, const std::vector<LoadResult>& results,
                               const AnalysisSettings& analysis)
    {
        const int callSize = samplesPerCall (settings);
        auto text = format ("%s %.0f Hz, block %d, calls %s:\n", caseName (settings.loadCase), settings.sampleRate, settings.blockSize,
                            callsOf (settings.burst, callSize, settings.pauseSeconds).c_str());
        for (size_t k = 0; k < results.size(); ++k)
        {
            const auto& r = results[k];
            text += format ("  load %2zu (%c)  ratio %7.1f at %6.1f ms (ref/tone %.1f)", k + 1, k % 2 == 0 ? 'A' : 'B', r.ratio, r.ratioAtMs,
                            r.referenceOverTone);
            text += r.wentSilent ? format ("  silent %6.1f .. %6.1f ms (%zu not 0)", r.silentAtMs, r.fadeInAtMs, r.nonZeroInSilence)
                                 : std::string ("  never silent");
            const double from = record.loads[k], to = from + analysis.windowSeconds * settings.sampleRate;
            text += format ("  peak/steady %.2f at %.1f ms  longest call %.2f ms  latest start %.2f ms", r.peakRatio, r.peakAtMs,
                            largest (record.processMs, callSize, from, to), largest (record.lateMs, callSize, from, to));
            if (k < record.reprepares.size())
                text += format ("  re-prepared at %.1f ms (d %.0f)", (record.reprepares[k] - record.loads[k]) * 1000.0 / settings.sampleRate,
                                reprepareDelayMs ((int) k));
            text += "\n";
        }
        return text;
    }

    void printTable (const std::vector<Row>& rows, const AnalysisSettings& analysis)
    {
        printHeader();
        for (const auto& row : rows)
            printRow (row);
        std::printf ("clicks: loads whose curvature |y[n] - 2y[n-1] + y[n-2]| within %.1f s rose above %.0f times the steadier state's;\n"
                     "max, median: that ratio, max@ms where its largest lay after the load call; ref/tone: the largest steady\n"
                     "curvature taken as the reference over a pure tone's at its peak (1: steady); silence: loads silent exactly from\n"
                     "the fade-out (silent@ms) to the fade-in (fade-in@ms); peak: the largest level over the steady one;\n"
                     "calls: bursts x samples per call, a burst every bursts x samples, /Ns: no call for N s and one burst's period\n"
                     "before each load, which comes right after the first burst after it; proc ms: the longest processReplacing call;\n"
                     "late ms: the latest a call started after its burst's deadline\n"
                     "(on an audio thread of real-time priority, unless the system refused it).\n",
                     analysis.windowSeconds, analysis.clickRatio);
    }
}
