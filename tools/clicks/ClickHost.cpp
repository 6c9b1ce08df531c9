#include "ClickHost.h"
#include "Vst2Plugin.h"
#include <algorithm>
#include <cmath>
#include <thread>

namespace qvclicks
{
    Clock::duration after (double seconds)
    {
        return std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (seconds));
    }

    double secondsSince (Clock::time_point origin)
    {
        return std::chrono::duration<double> (Clock::now() - origin).count();
    }

    void RunClock::openGap (int count, double at)
    {
        gapAt.store (at);
        gaps.store (count, std::memory_order_release);
    }

    double nominalLoad (const RunSettings& settings, int k)
    {
        return (settings.warmUpSeconds + (double) k * loadPeriodSeconds (settings)) * settings.sampleRate;
    }

    namespace
    {
        /** A wait that looks again every so often. */
        struct Polling
        {
            Clock::duration every;
            Clock::time_point operator() (Clock::time_point now) const { return now + every; }
        };

        Polling polling (double seconds)
        {
            return { after (seconds) };
        }

        class Host
        {
        public:
            Host (Vst2Plugin& p, const RunSettings& s, const States& st, RunClock& c, RunRecord& r, std::vector<double>& ret)
                : plugin (p), settings (s), states (st), clock (c), record (r), returned (ret)
            {
            }

            void load (int k)
            {
                const bool pausing = settings.pauseSeconds > 0.0;
                // The audio thread stands still in this gap until the call returns: the load lies there.
                const bool heldGap = traitsOf (settings.loadCase).reprepare == Reprepare::beforeLoad;
                const auto gapOpen = [&] { return clock.gaps.load (std::memory_order_acquire) > k; };
                const auto due = clock.origin + after (nominalLoad (settings, k) / settings.sampleRate);
                if (heldGap)
                {
                    // The read-back comes before the gap, not while the audio thread waits in it: a burst may
                    // reach the load's sample up to its period before the load falls due.
                    const double period = (double) (samplesPerCall (settings) * settings.burst) / settings.sampleRate;
                    waitUntil (due - after (0.05 + period));
                    checkParameters (k - 1);
                    waitUntil (gapOpen, polling (0.0001));
                }
                else
                {
                    if (pausing)
                        waitUntil (gapOpen, polling (0.0001));
                    else
                        waitUntil (due);
                    checkParameters (k - 1);
                }

                const double pauses = pausing ? (double) (k + 1) * settings.pauseSeconds : 0.0;
                const double now = (secondsSince (clock.origin) - pauses) * settings.sampleRate;
                record.loads[(size_t) k].calledAt = heldGap ? clock.gapAt.load() : std::max (now, pausing ? clock.gapAt.load() : 0.0);
                clock.loadsCalled.store (k + 1, std::memory_order_release);
                const auto called = Clock::now();
                plugin.setChunk (states.chunks[stateHandedOver (k)]);
                returned[(size_t) k] = secondsSince (clock.origin);
                clock.loadsReturned.store (k + 1, std::memory_order_release);
                record.loadCallMs[(size_t) k] = (float) (1000.0 * secondsSince (called));

                // Busy: no call into the plug-in at all, its editor's idle neither.
                std::this_thread::sleep_for (after (busySeconds (settings, k)));
                nextIdle = Clock::now();
            }

            void finish()
            {
                waitUntil ([this] { return clock.played.load(); }, polling (0.001));
                checkParameters ((int) record.loads.size() - 1);
            }

        private:
            /** Sleeps until due, idling the editor at its cadence meanwhile when it is open. */
            void waitUntil (Clock::time_point due)
            {
                waitUntil ([due] { return Clock::now() >= due; }, [due] (Clock::time_point) { return due; });
            }

            /** Until ready(), looking again at wake (now), idling the editor at its cadence meanwhile when it
                is open. */
            template <typename Ready, typename Wake>
            void waitUntil (Ready ready, Wake wake)
            {
                while (! ready())
                {
                    const auto now = Clock::now();
                    if (settings.editor && now >= nextIdle)
                    {
                        plugin.idleEditor();
                        nextIdle = now + after (settings.idleEverySeconds);
                        continue;
                    }
                    std::this_thread::sleep_until (settings.editor ? std::min (wake (now), nextIdle) : wake (now));
                }
            }

            /** Load k's parameters read back against its state's; nothing before the first load. */
            void checkParameters (int k)
            {
                if (k < 0)
                    return;
                const auto& expected = states.parameters[stateAfterLoad (settings.loadCase, k)];
                const auto values = plugin.getParameters();
                const size_t common = std::min (values.size(), expected.size());
                auto off = (int) (std::max (values.size(), expected.size()) - common);
                for (size_t i = 0; i < common; ++i)
                    if (std::abs (values[i] - expected[i]) > 1.0e-6f)
                    {
                        if (record.firstParameterOff.empty())
                            record.firstParameterOff = plugin.parameterName ((int) i);
                        ++off;
                    }
                record.parametersOff[(size_t) k] = off;
            }

            Vst2Plugin& plugin;
            const RunSettings& settings;
            const States& states;
            RunClock& clock;
            RunRecord& record;
            std::vector<double>& returned;
            Clock::time_point nextIdle = Clock::now();
        };
    }

    void hostThread (Vst2Plugin& plugin, const RunSettings& settings, const States& states, RunClock& clock,
                     RunRecord& record, std::vector<double>& returned)
    {
        Host host (plugin, settings, states, clock, record, returned);
        for (int k = 0; k < (int) record.loads.size(); ++k)
            host.load (k);
        host.finish();
    }
}
