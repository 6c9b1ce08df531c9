#include "ClickRun.h"
#include "Vst2Plugin.h"
#include "engine/delay/DelayTimeMath.h"
#include "tests/support/StateTextCases.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <pthread.h>
#include <thread>

namespace qvclicks
{
    namespace
    {
        using Clock = std::chrono::steady_clock;

        struct CaseRow { LoadCase loadCase; const char* name; int loads; };
        constexpr CaseRow caseRows[] = {
            { LoadCase::plain, "plain", 10 },
            { LoadCase::limiter, "limiter", 10 },
            { LoadCase::reprepare, "reprepare", 16 },
        };

        constexpr double sineHz = 220.0, sineLevel = 0.3;
        constexpr int mediumTimeRange = 1;

        /** The knob value that gives seconds in the medium free-time range (the mapping is logarithmic). */
        double timeKnob (double seconds)
        {
            const auto& range = DelayTimeMath::engineTimeRanges[mediumTimeRange];
            return std::log (seconds / range.minSeconds) / std::log ((double) range.maxSeconds / range.minSeconds);
        }

        /** State A (index 0) or B (1) from the plug-in's own state: both with audible echoes (feedback 0.6,
            mix 0.5) at different free delay times, so each load is a real change. */
        std::vector<unsigned char> makeState (std::string text, int index, LoadCase loadCase)
        {
            struct Value { const char* id; double value; };
            const double seconds = index == 0 ? 0.3 : 0.2;
            const bool limiter = loadCase == LoadCase::limiter && index == 1;
            const Value values[] = {
                { "delaymode", 0.0 }, { "simpl_timerng", mediumTimeRange },
                { "simpl_timel_sync", 0.0 }, { "simpl_timer_sync", 0.0 },
                { "simpl_timel", timeKnob (seconds) }, { "simpl_timer", timeKnob (seconds) },
                { "simpl_fb", 0.6 }, { "master_mix", 0.5 },
                { "master_lim", limiter ? 1.0 : 0.0 }, { "master_byp", 0.0 },
            };
            for (const auto& v : values)
                text = qvtest::withAttribute (text, v.id, std::to_string (v.value));
            return stateChunk (qvtest::withAttribute (text, "presetName", index == 0 ? "A" : "B"));
        }

        /** Hosts run their audio thread at a real-time priority; false when the system refuses it. */
        bool makeRealTime()
        {
            sched_param parameters {};
            parameters.sched_priority = 70;
            return pthread_setschedparam (pthread_self(), SCHED_FIFO, &parameters) == 0;
        }

        Clock::duration after (double seconds)
        {
            return std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (seconds));
        }

        double secondsSince (Clock::time_point origin)
        {
            return std::chrono::duration<double> (Clock::now() - origin).count();
        }
    }

    const char* caseName (LoadCase c) noexcept
    {
        for (const auto& row : caseRows)
            if (row.loadCase == c)
                return row.name;
        return "?";
    }

    bool caseFromName (const std::string& name, LoadCase& c)
    {
        for (const auto& row : caseRows)
            if (name == row.name)
            {
                c = row.loadCase;
                return true;
            }
        return false;
    }

    int loadCount (const RunSettings& settings) noexcept
    {
        if (settings.loads > 0)
            return settings.loads;
        for (const auto& row : caseRows)
            if (row.loadCase == settings.loadCase)
                return row.loads;
        return 0;
    }

    int samplesPerCall (const RunSettings& settings) noexcept
    {
        return settings.callSize > 0 ? settings.callSize : settings.blockSize;
    }

    double reprepareDelayMs (int load) noexcept
    {
        return 10.0 * (load % 16);
    }

    namespace
    {
        /** Where the audio thread and the host's thread meet when the host pauses before each load:
            resumed counts the pauses whose first burst has been played, resumedEnd is the sample after
            that burst. */
        struct Resumes
        {
            std::atomic<int> resumed { 0 };
            std::atomic<double> resumedEnd { 0.0 };

            void resume (int pauses, double end)
            {
                resumedEnd.store (end);
                resumed.store (pauses, std::memory_order_release);
            }
        };

        /** Where load k falls due in the sample stream. */
        double nominalLoad (const RunSettings& settings, int k)
        {
            return (settings.warmUpSeconds + (double) k * settings.periodSeconds) * settings.sampleRate;
        }

        /** The audio thread: calls of the sine, each burst of them processed at its deadline on the wall
            clock (later by the pauses taken), the output recorded; in the reprepare case the plug-in is
            re-prepared between two calls once the delay after a load has passed. loadsCalled publishes
            record.loads. With a pause, the host makes no call for it before each load falls due, and
            tells the host's thread once the first burst after it has been played. */
        void play (Vst2Plugin& plugin, const RunSettings& settings, Clock::time_point origin,
                   const std::atomic<int>& loadsCalled, Resumes& resumes, RunRecord& record)
        {
            const double rate = settings.sampleRate;
            const auto size = (size_t) samplesPerCall (settings);
            std::vector<float> inLeft (size), inRight (size), sideChain (size, 0.0f), left (size), right (size);
            float* inputs[] { inLeft.data(), inRight.data(), sideChain.data() };
            float* outputs[] { left.data(), right.data() };
            const double step = 2.0 * M_PI * sineHz / rate;
            int reprepared = 0, paused = 0;
            bool resuming = false;   // the burst just played is the first after a pause
            record.realTime = makeRealTime();

            auto deadline = origin;
            for (size_t b = 0; b < record.processMs.size(); ++b)
            {
                const size_t first = b * size;
                if (b % (size_t) settings.burst == 0)
                {
                    if (resuming)
                    {
                        resumes.resume (paused, (double) first);
                        resuming = false;
                    }
                    if (settings.pauseSeconds > 0.0 && paused < (int) record.loads.size()
                        && (double) first >= nominalLoad (settings, paused))
                    {
                        ++paused;
                        resuming = true;
                    }
                    deadline = origin + after ((double) first / rate + paused * settings.pauseSeconds);
                    std::this_thread::sleep_until (deadline);
                }
                record.lateMs[b] = (float) (1000.0 * secondsSince (deadline));

                if (settings.loadCase == LoadCase::reprepare && reprepared < loadsCalled.load (std::memory_order_acquire)
                    && (double) first >= record.loads[(size_t) reprepared] + reprepareDelayMs (reprepared) * rate / 1000.0)
                {
                    plugin.reprepare();
                    record.reprepares.push_back ((double) first);
                    ++reprepared;
                }

                for (size_t i = 0; i < size; ++i)
                    inLeft[i] = inRight[i] = (float) (sineLevel * std::sin (step * (double) (first + i)));
                const auto called = Clock::now();
                plugin.process (inputs, outputs, (int) size);
                record.processMs[b] = (float) (1000.0 * secondsSince (called));
                std::copy (left.begin(), left.end(), record.recording.channels[0].begin() + (std::ptrdiff_t) first);
                std::copy (right.begin(), right.end(), record.recording.channels[1].begin() + (std::ptrdiff_t) first);
            }
            if (resuming)   // the recording ended with the first burst after a pause: its load still comes
                resumes.resume (paused, (double) record.recording.length());
        }

        /** The host's thread: loads A, B, A, ... one per period after the warm-up, or right after the
            first burst after each pause, noting where each call fell in the sample stream (never before
            the samples already played). */
        void loadStates (Vst2Plugin& plugin, const RunSettings& settings, Clock::time_point origin,
                         const std::vector<unsigned char> (&states)[2], std::atomic<int>& loadsCalled,
                         const Resumes& resumes, RunRecord& record)
        {
            for (size_t k = 0; k < record.loads.size(); ++k)
            {
                const bool pausing = settings.pauseSeconds > 0.0;
                if (pausing)
                    while (resumes.resumed.load (std::memory_order_acquire) <= (int) k)
                        std::this_thread::sleep_for (std::chrono::microseconds (100));
                else
                    std::this_thread::sleep_until (origin + after (nominalLoad (settings, (int) k) / settings.sampleRate));

                const double pauses = pausing ? (double) (k + 1) * settings.pauseSeconds : 0.0;
                record.loads[k] = std::max ((secondsSince (origin) - pauses) * settings.sampleRate,
                                            pausing ? resumes.resumedEnd.load() : 0.0);
                loadsCalled.store ((int) k + 1, std::memory_order_release);
                plugin.setChunk (states[k % 2]);
            }
        }
    }

    RunRecord runCase (const RunSettings& settings)
    {
        RunRecord record;
        Vst2Plugin plugin (settings.pluginPath);
        const auto own = plugin.isOpen() ? stateText (plugin.getChunk()) : std::string();
        if (own.empty())
        {
            record.error = plugin.isOpen() ? "the plug-in's chunk is not a host state block" : plugin.error();
            return record;
        }
        const std::vector<unsigned char> states[2] { makeState (own, 0, settings.loadCase), makeState (own, 1, settings.loadCase) };

        // Start in B, so the first load (A) is a change too; it is applied before the audio starts.
        plugin.setChunk (states[1]);
        plugin.start (settings.sampleRate, settings.blockSize);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));

        const int numLoads = loadCount (settings);
        const double seconds = settings.warmUpSeconds + numLoads * settings.periodSeconds;
        const int period = samplesPerCall (settings) * settings.burst;
        const auto numCalls = (size_t) std::ceil (seconds * settings.sampleRate / period) * (size_t) settings.burst;
        record.recording.sampleRate = settings.sampleRate;
        for (auto& channel : record.recording.channels)
            channel.assign (numCalls * (size_t) samplesPerCall (settings), 0.0f);
        record.processMs.assign (numCalls, 0.0f);
        record.lateMs.assign (numCalls, 0.0f);
        record.loads.assign ((size_t) numLoads, 0.0);
        record.reprepares.reserve ((size_t) numLoads);

        std::atomic<int> loadsCalled { 0 };
        Resumes resumes;
        const auto origin = Clock::now() + std::chrono::milliseconds (100);
        std::thread audio ([&] { play (plugin, settings, origin, loadsCalled, resumes, record); });
        std::thread host ([&] { loadStates (plugin, settings, origin, states, loadsCalled, resumes, record); });
        host.join();
        audio.join();

        // The plug-in's own message thread applies each state loaded: the last one must have arrived.
        const auto last = numLoads % 2 == 0 ? "B" : "A";
        if (stateText (plugin.getChunk()).find (std::string ("presetName=\"") + last) == std::string::npos)
            record.error = std::string ("state ") + last + ", loaded last, was never applied: the plug-in's message thread runs no timers";
        return record;
    }
}
