#pragma once

#include "ClickAnalysis.h"
#include "ClickRun.h"
#include <string>
#include <vector>

/** What a run heard: a line of the table per run, and a line per load. */
namespace qvclicks
{
    /** One run's line of the table. Plain data: a matrix run sends it from its own process. */
    struct Row
    {
        LoadCase loadCase = LoadCase::plain;
        double sampleRate = 0.0;
        int blockSize = 0, callSize = 0, burst = 1;
        double pauseSeconds = 0.0;
        bool editor = false;
        double idleEveryMs = 0.0, busyFromMs = 0.0, busyToMs = 0.0;
        bool ran = false, realTime = false;
        Summary summary;
        int parametersHeld = 0;    // loads whose parameters read back were their state's
        double maxLoadCallMs = 0.0, maxProcessMs = 0.0, maxLatenessMs = 0.0;
    };

    /** A row for a run that did not take place (yet). */
    Row rowFor (const RunSettings& settings);
    /** The row of a run that took place. */
    Row rowOf (const RunSettings& settings, const RunRecord& record, const std::vector<LoadResult>& results,
               const AnalysisSettings& analysis);

    /** The run's name: its case, rate, block, calls and host thread. */
    std::string describeRun (const Row& row);

    /** One line per load: its ratio and where it lay, its silence, switch and dip, its parameters read back,
        its peak, the calls around it and its re-preparation. */
    std::string describeLoads (const RunSettings& settings, const RunRecord& record, const std::vector<LoadResult>& results,
                               const AnalysisSettings& analysis);

    /** The table, with a legend of its columns. */
    void printTable (const std::vector<Row>& rows, const AnalysisSettings& analysis);
}
