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
            char text[300];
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

        /** A pair's second door: its offset, the call it stored during against the first silence, how long
            its call took. */
        std::string describeSecondDoor (const DoorRecord& door, const Load& load, const LoadResult& r, const RunSettings& settings)
        {
            const double perMs = settings.sampleRate / 1000.0;
            if (door.heardAt < 0.0)
                return format ("  second door (offset %.0f ms) never heard", door.offsetMs);
            auto text = format ("  second door: offset %.0f ms, stored during the call at %+.1f ms after the first returned", door.offsetMs,
                                (door.heardAt - door.firstReturnedAt) / perMs);
            if (r.silences > 0)
            {
                const double silence = load.calledAt + r.silentAtMs * perMs, end = door.heardAt + samplesPerCall (settings);
                text += door.heardAt > silence ? format (" (%.1f ms after the silence)", (door.heardAt - silence) / perMs)
                      : end <= silence         ? format (" (ending %.1f ms before the silence)", (silence - end) / perMs)
                                               : std::string (" (holding the silence)");
            }
            return text + format (", %s, first value stored %.2f ms into its call of %.2f ms", door.storingHeard ? "storing" : "NOT storing",
                                  door.storedAfterMs, door.callMs);
        }

        std::string range (const Range& r, const char* pattern = "%.1f-%.1f")
        {
            return r.any ? format (pattern, r.low, r.high) : std::string ("-");
        }

        /** "yes" when all loads passed, else "no k/n" with the passes. */
        std::string verdict (int passed, int loads)
        {
            return passed == loads ? std::string ("yes") : format ("no %d/%d", passed, loads);
        }

        /** How the host calls: "1x512", "16x256" (a burst of 16 calls of 256 samples per period), and
            "16x256/5s" when it pauses 5 s before each load. */
        std::string callsOf (const Row& row)
        {
            return format ("%dx%d", row.burst, row.callSize) + (row.pauseSeconds > 0.0 ? format ("/%gs", row.pauseSeconds) : std::string());
        }

        /** The editor's host thread: "-" with no editor open, else its idle cadence and its busy times. */
        std::string editorOf (const Row& row)
        {
            if (! row.editor)
                return "-";
            const auto busy = row.busyToMs <= 0.0 ? std::string()
                            : row.busyFromMs == row.busyToMs ? format (" busy %.0f", row.busyToMs)
                                                             : format (" busy %.0f-%.0f", row.busyFromMs, row.busyToMs);
            return format ("idle %.0f", row.idleEveryMs) + busy;
        }

        void printHeader()
        {
            std::printf ("%-16s %6s %5s %-10s %-19s %5s %6s %6s %6s %7s %8s %-8s %-11s %-12s %-8s %-11s %-8s %-11s %-8s %-8s %5s %7s %7s %7s\n",
                         "case", "rate", "block", "calls", "editor (ms)", "loads", "clicks", "max", "median", "max@ms", "ref/tone",
                         "silence", "silent ms", "silent@ms", "switch", "lag ms", "dips", "dip ms", "level", "held", "peak", "load ms",
                         "proc ms", "late ms");
        }

        void printRow (const Row& row)
        {
            const auto& s = row.summary;
            std::printf ("%-16s %6.0f %5d %-10s %-19s ", caseName (row.loadCase), row.sampleRate, row.blockSize, callsOf (row).c_str(),
                         editorOf (row).c_str());
            if (! row.ran)
            {
                std::printf ("did not run\n");
                return;
            }
            std::printf ("%5d %6d %6.1f %6.1f %7.1f %8.1f %-8s %-11s %-12s %-8s %-11s %-8s %-11s %-8s %-8s %5.2f %7.2f %7.2f %7.2f%s\n", s.loads,
                         s.clicks, s.maxRatio, s.medianRatio, s.maxRatioAtMs, s.maxReferenceOverTone, verdict (s.exactSilences, s.loads).c_str(),
                         range (s.silentMs, "%.2f-%.2f").c_str(), range (s.silentAtMs, "%.0f-%.0f").c_str(),
                         verdict (s.switchesInTime, s.loads).c_str(), range (s.switchLagMs).c_str(), verdict (s.singleDips, s.loads).c_str(),
                         range (s.dipMs).c_str(), verdict (s.levelsReached, s.loads).c_str(), verdict (row.parametersHeld, s.loads).c_str(),
                         s.maxPeakRatio, row.maxLoadCallMs, row.maxProcessMs, row.maxLatenessMs, row.realTime ? "" : " (not real-time)");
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
        row.editor = settings.editor;
        row.idleEveryMs = 1000.0 * settings.idleEverySeconds;
        row.busyFromMs = 1000.0 * settings.busyFromSeconds;
        row.busyToMs = 1000.0 * settings.busyToSeconds;
        return row;
    }

    Row rowOf (const RunSettings& settings, const RunRecord& record, const std::vector<LoadResult>& results,
               const AnalysisSettings& analysis)
    {
        auto row = rowFor (settings);
        row.ran = true;
        row.summary = summarise (results, analysis);
        row.parametersHeld = (int) std::count (record.parametersOff.begin(), record.parametersOff.end(), 0);
        row.realTime = record.realTime;
        row.maxLoadCallMs = record.loadCallMs.empty() ? 0.0 : *std::max_element (record.loadCallMs.begin(), record.loadCallMs.end());
        row.maxProcessMs = largest (record.processMs, row.callSize);
        row.maxLatenessMs = largest (record.lateMs, row.callSize);
        return row;
    }

    std::string describeRun (const Row& row)
    {
        return format ("%s %.0f Hz, block %d, calls %s", caseName (row.loadCase), row.sampleRate, row.blockSize, callsOf (row).c_str())
             + (row.editor ? ", editor open: " + editorOf (row) + " ms" : std::string());
    }

    std::string describeLoads (const RunSettings& settings, const RunRecord& record, const std::vector<LoadResult>& results,
                               const AnalysisSettings& analysis)
    {
        const int callSize = samplesPerCall (settings);
        const auto& traits = traitsOf (settings.loadCase);
        const char* const stateNames[States::count] = { "A", "B", "C" };
        auto text = describeRun (rowFor (settings)) + ":\n";
        for (size_t k = 0; k < results.size(); ++k)
        {
            const auto& r = results[k];
            const auto& load = record.loads[k];
            const auto states = std::string (stateNames[stateHandedOver ((int) k)]) + (traits.secondDoor ? ", C" : "");
            text += format ("  load %2zu (%s)  call %.2f ms  ratio %6.1f at %6.1f ms (ref/tone %.1f)", k + 1, states.c_str(),
                            record.loadCallMs[k], r.ratio, r.ratioAtMs, r.referenceOverTone);
            text += r.silences == 0 ? std::string ("  never silent")
                                    : format ("  silent at %6.1f ms for %.2f ms (%zu not 0, %d silence%s), %.1f ms after the first call after"
                                              "  dip %6.1f .. %6.1f ms = %.1f ms, level %s after, %.2f of its state's",
                                              r.silentAtMs, r.silentMs, r.soundInSilence, r.silences, r.silences == 1 ? "" : "s", r.switchLagMs,
                                              r.dipFromMs, r.dipToMs, r.dipToMs - r.dipFromMs, r.levelHeld ? "held" : "NOT held", r.levelReached);
            if (k < record.secondDoors.size())
                text += describeSecondDoor (record.secondDoors[k], load, r, settings);
            if (settings.editor)
                text += format ("  host busy %.0f ms", 1000.0 * busySeconds (settings, (int) k));
            text += record.parametersOff[k] == 0 ? std::string ("  parameters held")
                                                 : format ("  %d parameters off", record.parametersOff[k]);
            const double from = load.calledAt, to = from + analysis.windowSeconds * settings.sampleRate;
            text += format ("  peak/steady %.2f at %.1f ms  longest call %.2f ms  latest start %.2f ms", r.peakRatio, r.peakAtMs,
                            largest (record.processMs, callSize, from, to), largest (record.lateMs, callSize, from, to));
            if (k < record.reprepares.size())
                text += format ("  re-prepared at %+.1f ms", (record.reprepares[k] - load.calledAt) * 1000.0 / settings.sampleRate)
                      + (traits.reprepare == Reprepare::afterLoad ? format (" (d %.0f)", reprepareDelayMs ((int) k)) : std::string());
            text += "\n";
        }
        if (! record.firstParameterOff.empty())
            text += "  first parameter off: " + record.firstParameterOff + "\n";
        return text;
    }

    void printTable (const std::vector<Row>& rows, const AnalysisSettings& analysis)
    {
        printHeader();
        for (const auto& row : rows)
            printRow (row);
        std::printf ("calls: bursts x samples per call, a burst every bursts x samples, /Ns: no call for N s and one burst's period\n"
                     "before each load, which comes right after the first burst after it; editor: the editor open, its host thread\n"
                     "(the plug-in's message thread) idling it every so many ms and busy (calling nothing) so long after each load,\n"
                     "spread over the loads; clicks: loads whose curvature |y[n] - 2y[n-1] + y[n-2]| within %.1f s rose above %.0f times\n"
                     "the steadier state's; max, median: that ratio, max@ms where its largest lay after the load call; ref/tone: the\n"
                     "largest steady curvature taken as the reference over a pure tone's at its peak (1: steady); silence: loads\n"
                     "exactly silent (both channels 0) at the bottom of their dip, from where the fade-out ends to where the fade-in\n"
                     "starts, with nothing between; silent ms: that silence's length (one sample, or the limiter's look-ahead held);\n"
                     "silent@ms: where it began after the load call; switch: loads silent no later than a %.0f ms fade after the\n"
                     "first call that started once the load call returned; lag ms: how long after that call; dips: loads with one\n"
                     "silence until the next load, a dip (from where the level starts falling to where it is back) of at most two\n"
                     "fades and the look-ahead (%.0f ms with what the measure may add; with a second door, plus the silence it held,\n"
                     "up to %.0f ms), and the new state's level held after it until %.0f ms after the silence (the echoes cleared,\n"
                     "nothing of the state before back); dip ms: the dips' lengths; level: loads whose level after the dip was that\n"
                     "of the state they leave (C with a second door) as a fresh instance plays it, within %.0f%%; held: loads whose\n"
                     "parameters, read back on the host's thread before the next load (the last at the end), were their state's;\n"
                     "peak: the largest level over the steady one; load ms: the longest load call (effSetChunk, the first door's);\n"
                     "proc ms: the longest processReplacing call; late ms: the latest a call started after its burst's deadline\n"
                     "(on an audio thread of real-time priority, unless the system refused it).\n",
                     analysis.windowSeconds, analysis.clickRatio, 1000.0 * analysis.fadeSeconds, 1000.0 * analysis.dipLimitSeconds(),
                     1000.0 * analysis.doorWaitSeconds, 1000.0 * analysis.quietAfterSeconds, 100.0 * analysis.heldTolerance);
    }
}
