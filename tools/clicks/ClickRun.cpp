#include "ClickRun.h"
#include "ClickHost.h"
#include "SecondDoor.h"
#include "StateLevel.h"
#include "Tone.h"
#include "Vst2Plugin.h"
#include "tools/common/HostParentWindow.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <pthread.h>
#include <thread>

namespace qvclicks
{
    int loadCount (const RunSettings& settings) noexcept
    {
        return settings.loads > 0 ? settings.loads : defaultLoadCount (settings.loadCase);
    }

    double loadPeriodSeconds (const RunSettings& settings) noexcept
    {
        return std::max (2.0, settings.busyToSeconds + 1.0);
    }

    double runSeconds (const RunSettings& settings) noexcept
    {
        return settings.warmUpSeconds + loadCount (settings) * (loadPeriodSeconds (settings) + settings.pauseSeconds);
    }

    double busySeconds (const RunSettings& settings, int load) noexcept
    {
        const int loads = loadCount (settings);
        const double spread = settings.busyToSeconds - settings.busyFromSeconds;
        return settings.busyFromSeconds + (loads > 1 ? spread * load / (loads - 1) : 0.0);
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
        /** Hosts run their audio thread at a real-time priority; false when the system refuses it. */
        bool makeRealTime()
        {
            sched_param parameters {};
            parameters.sched_priority = 70;
            return pthread_setschedparam (pthread_self(), SCHED_FIFO, &parameters) == 0;
        }

        /** The audio thread: calls of the sine, each burst of them processed at its deadline on the wall
            clock (later by the pauses taken), the output recorded, and when each call started (seconds since
            the origin, into started); in the reprepare case the plug-in is re-prepared between two calls once
            the delay after a load has passed, in the resume-then-load case once each load falls due, the
            thread then leaving the host's thread a gap for the load and waiting in it until the call has
            returned. With a pause, the host makes no call for it before each load falls due, and tells the
            host's thread once the first burst after it has been played. With a second door, lets it in
            and waits for it at its call. */
        void play (Vst2Plugin& plugin, const RunSettings& settings, RunClock& clock, RunRecord& record, std::vector<double>& started,
                   SecondDoor* secondDoor)
        {
            const double rate = settings.sampleRate;
            const auto size = (size_t) samplesPerCall (settings);
            std::vector<float> inLeft (size), inRight (size), sideChain (size, 0.0f), left (size), right (size);
            float* inputs[] { inLeft.data(), inRight.data(), sideChain.data() };
            float* outputs[] { left.data(), right.data() };
            const auto reprepare = traitsOf (settings.loadCase).reprepare;
            int reprepared = 0, paused = 0;
            bool resuming = false;   // the burst just played is the first after a pause
            record.realTime = makeRealTime();

            auto deadline = clock.origin;
            for (size_t b = 0; b < record.processMs.size(); ++b)
            {
                const size_t first = b * size;
                if (b % (size_t) settings.burst == 0)
                {
                    if (resuming)
                    {
                        clock.openGap (paused, (double) first);
                        resuming = false;
                    }
                    if (settings.pauseSeconds > 0.0 && paused < (int) record.loads.size()
                        && (double) first >= nominalLoad (settings, paused))
                    {
                        ++paused;
                        resuming = true;
                    }
                    deadline = clock.origin + after ((double) first / rate + paused * settings.pauseSeconds);
                    std::this_thread::sleep_until (deadline);
                }
                record.lateMs[b] = (float) (1000.0 * secondsSince (deadline));

                if (reprepare == Reprepare::afterLoad && reprepared < clock.loadsCalled.load (std::memory_order_acquire)
                    && (double) first >= record.loads[(size_t) reprepared].calledAt + reprepareDelayMs (reprepared) * rate / 1000.0)
                {
                    plugin.reprepare();
                    record.reprepares.push_back ((double) first);
                    ++reprepared;
                }
                if (reprepare == Reprepare::beforeLoad && reprepared < (int) record.loads.size()
                    && (double) first >= nominalLoad (settings, reprepared))
                {
                    plugin.reprepare();
                    record.reprepares.push_back ((double) first);
                    clock.openGap (++reprepared, (double) first);
                    pollUntil ([&] { return clock.loadsReturned.load (std::memory_order_acquire) >= reprepared; }, 60.0);
                }
                if (secondDoor != nullptr)
                    secondDoor->beforeCall (b);

                for (size_t i = 0; i < size; ++i)
                    inLeft[i] = inRight[i] = tone::at (first + i, rate);
                const auto called = Clock::now();
                started[b] = std::chrono::duration<double> (called - clock.origin).count();
                plugin.process (inputs, outputs, (int) size);
                record.processMs[b] = (float) (1000.0 * secondsSince (called));
                if (secondDoor != nullptr)
                    secondDoor->afterCall (b);
                std::copy (left.begin(), left.end(), record.recording.channels[0].begin() + (std::ptrdiff_t) first);
                std::copy (right.begin(), right.end(), record.recording.channels[1].begin() + (std::ptrdiff_t) first);
            }
            if (resuming)   // the recording ended with the first burst after a pause: its load still comes
                clock.openGap (paused, (double) record.recording.length());
            clock.played.store (true);
        }

        /** The first sample of the first call that started once each load had returned. */
        void markFirstCallsAfter (RunRecord& record, const std::vector<double>& started, const std::vector<double>& returned,
                                  size_t callSize)
        {
            for (size_t k = 0; k < record.loads.size(); ++k)
            {
                const auto call = std::lower_bound (started.begin(), started.end(), returned[k]);
                record.loads[k].firstCallAfter = (double) ((size_t) (call - started.begin()) * callSize);
            }
        }

        /** The editor open in a window of the host's for the life of the object, as a host shows it. */
        class OpenEditor
        {
        public:
            explicit OpenEditor (Vst2Plugin& p) : plugin (p), window (1000, 500)
            {
                if (! window.isOpen())
                    problem = window.problem() + ": the editor needs one (run under xvfb-run -a -s \"-screen 0 1920x1080x24\")";
                else if (! (open = plugin.openEditor (window.handle())))
                    problem = "the plug-in opened no editor";
            }

            ~OpenEditor()
            {
                if (open)
                    plugin.closeEditor();
            }

            std::string problem;

        private:
            Vst2Plugin& plugin;
            qvcommon::HostParentWindow window;
            bool open = false;
        };

        void allocate (RunRecord& record, const RunSettings& settings)
        {
            const int numLoads = loadCount (settings);
            const double seconds = settings.warmUpSeconds + numLoads * loadPeriodSeconds (settings);
            const int period = samplesPerCall (settings) * settings.burst;
            const auto numCalls = (size_t) std::ceil (seconds * settings.sampleRate / period) * (size_t) settings.burst;
            record.recording.sampleRate = settings.sampleRate;
            for (auto& channel : record.recording.channels)
                channel.assign (numCalls * (size_t) samplesPerCall (settings), 0.0f);
            record.processMs.assign (numCalls, 0.0f);
            record.lateMs.assign (numCalls, 0.0f);
            record.loads.assign ((size_t) numLoads, {});
            record.loadCallMs.assign ((size_t) numLoads, 0.0f);
            record.parametersOff.assign ((size_t) numLoads, -1);
            record.reprepares.reserve ((size_t) numLoads);
        }
    }

    RunRecord runCase (const RunSettings& settings)
    {
        RunRecord record;
        std::unique_ptr<SecondDoor> secondDoor;   // told of changes until the plug-in closes: outlives it
        Vst2Plugin plugin (settings.pluginPath);
        if (! plugin.isOpen())
        {
            record.error = plugin.error();
            return record;
        }
        const auto states = makeStates (plugin, settings.pluginPath, settings.loadCase);
        if (states.chunks[0].empty())
        {
            record.error = "the plug-in's chunk is not a host state block";
            return record;
        }
        float levels[States::count];
        for (int index = 0; index < States::count; ++index)
            levels[index] = dryLevel (settings.pluginPath, states.chunks[index], settings.sampleRate, settings.blockSize);

        // Start in B, so the first load (A) is a change too; it is applied before the audio starts.
        plugin.setChunk (states.chunks[1]);
        plugin.start (settings.sampleRate, settings.blockSize);
        std::unique_ptr<OpenEditor> editor;
        if (settings.editor)
        {
            editor = std::make_unique<OpenEditor> (plugin);
            if (! editor->problem.empty())
            {
                record.error = editor->problem;
                return record;
            }
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (300));

        allocate (record, settings);
        const auto& traits = traitsOf (settings.loadCase);
        for (int k = 0; k < (int) record.loads.size(); ++k)
        {
            record.loads[(size_t) k].level = levels[stateAfterLoad (settings.loadCase, k)];
            record.loads[(size_t) k].secondDoor = traits.secondDoor;
        }
        std::vector<double> started (record.processMs.size(), 0.0), returned (record.loads.size(), 0.0);
        RunClock clock;
        clock.origin = Clock::now() + std::chrono::milliseconds (100);
        if (traits.secondDoor)
        {
            secondDoor = std::make_unique<SecondDoor> (plugin, settings, states, clock, record, started, returned);
            secondDoor->start();
        }
        std::thread audio ([&] { play (plugin, settings, clock, record, started, secondDoor.get()); });
        // With the editor open, this thread opened it: the plug-in's message thread is the host's.
        if (settings.editor)
        {
            hostThread (plugin, settings, states, clock, record, returned);
        }
        else
        {
            std::thread host ([&] { hostThread (plugin, settings, states, clock, record, returned); });
            host.join();
        }
        audio.join();
        if (secondDoor != nullptr)
            secondDoor->join();
        markFirstCallsAfter (record, started, returned, (size_t) samplesPerCall (settings));
        return record;
    }
}
