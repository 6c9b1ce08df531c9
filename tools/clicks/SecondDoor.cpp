#include "SecondDoor.h"
#include <algorithm>
#include <cmath>

namespace qvclicks
{
    namespace
    {
        // Only the door's own thread is held in the callback; the first door's and the plug-in's are not.
        thread_local bool onDoorThread = false;

        constexpr double letInSeconds = 5.0;    // the longest the door waits to be let in
        constexpr double leadSeconds = 0.002;   // the door calls this long before its call falls due
        constexpr double storingSeconds = 0.05; // the longest the audio thread waits for it to store
        constexpr double heldSeconds = 0.1;     // the longest the door is held open
    }

    double secondDoorOffsetMs (int load) noexcept
    {
        return 4.0 * (load % 11);
    }

    SecondDoor::SecondDoor (Vst2Plugin& p, const RunSettings& s, const States& st, RunClock& c, RunRecord& r,
                            const std::vector<double>& start, const std::vector<double>& ret)
        : plugin (p), settings (s), states (st), clock (c), record (r), started (start), returned (ret)
    {
        record.secondDoors.assign (record.loads.size(), {});
    }

    SecondDoor::~SecondDoor()
    {
        join();
    }

    void SecondDoor::start()
    {
        plugin.setAutomationListener (this);
        thread = std::thread ([this] { run(); });
    }

    void SecondDoor::join()
    {
        if (thread.joinable())
            thread.join();
    }

    void SecondDoor::run()
    {
        onDoorThread = true;
        for (int k = 0; k < (int) record.loads.size(); ++k)
        {
            // Coarsely until the first door has returned, then finely until the audio thread lets this one in.
            while (clock.loadsReturned.load (std::memory_order_acquire) <= k && ! clock.played.load())
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            pollUntil ([&] { return letIn.load (std::memory_order_acquire) > k || clock.played.load(); }, letInSeconds);
            if (letIn.load (std::memory_order_acquire) <= k)
                return;
            std::this_thread::sleep_until (clock.origin + after (callAt.load()));

            doorPair = k;
            told = false;
            calledAt = Clock::now();
            plugin.setChunk (states.chunks[2]);
            record.secondDoors[(size_t) k].callMs = 1000.0 * secondsSince (calledAt);
            doorsReturned.store (k + 1, std::memory_order_release);
        }
    }

    void SecondDoor::automated()
    {
        if (! onDoorThread || told)
            return;
        told = true;
        record.secondDoors[(size_t) doorPair].storedAfterMs = 1000.0 * secondsSince (calledAt);
        storing.store (doorPair + 1, std::memory_order_release);
        pollUntil ([this] { return heard.load (std::memory_order_acquire) > doorPair; }, heldSeconds);
    }

    void SecondDoor::pick (size_t b)
    {
        const double rate = settings.sampleRate;
        const auto size = (size_t) samplesPerCall (settings);
        const double firstReturned = returned[(size_t) pair];

        // The first call that started once the first door had returned: the fade-out starts there at the
        // latest, and reaches silence a fade later.
        size_t firstAfter = b;
        while (firstAfter > 0 && started[firstAfter - 1] >= firstReturned)
            --firstAfter;
        const double fadeEnd = (double) (firstAfter * size) + std::ceil (AnalysisSettings().fadeSeconds * rate) - 1.0;
        const double offsetMs = secondDoorOffsetMs (pair);
        const auto atOffset = (size_t) std::ceil ((firstReturned * rate + offsetMs * rate / 1000.0) / (double) size);
        target = (long) std::max (b, std::min (atOffset, (size_t) (fadeEnd / (double) size)));

        auto& door = record.secondDoors[(size_t) pair];
        door.offsetMs = offsetMs;
        door.firstReturnedAt = firstReturned * rate;
    }

    void SecondDoor::beforeCall (size_t b)
    {
        if (pair >= (int) record.loads.size())
            return;
        if (target < 0 && clock.loadsReturned.load (std::memory_order_acquire) > pair)
            pick (b);
        if (target != (long) b)
            return;

        if (letIn.load() <= pair)
            letDoorIn();
        auto& door = record.secondDoors[(size_t) pair];
        door.heardAt = (double) (b * (size_t) samplesPerCall (settings));
        pollUntil ([this] { return storing.load (std::memory_order_acquire) > pair || doorsReturned.load (std::memory_order_acquire) > pair; },
                   storingSeconds);
        door.storingHeard = storing.load (std::memory_order_acquire) > pair && doorsReturned.load (std::memory_order_acquire) <= pair;
    }

    void SecondDoor::afterCall (size_t b)
    {
        if (target == (long) b)
        {
            heard.store (pair + 1, std::memory_order_release);
            ++pair;
            target = -1;
        }
        else if (target == (long) b + 1)
        {
            letDoorIn();
        }
    }

    void SecondDoor::letDoorIn()
    {
        // The call falls due with its burst (no pause is taken in this case).
        const auto burstFirst = (size_t) target / (size_t) settings.burst * (size_t) settings.burst * (size_t) samplesPerCall (settings);
        callAt.store ((double) burstFirst / settings.sampleRate - leadSeconds);
        letIn.store (pair + 1, std::memory_order_release);
    }
}
