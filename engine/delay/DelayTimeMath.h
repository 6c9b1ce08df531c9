#pragma once

#include <cmath>

/** Delay-time formulas shared by the delay engine and the editor's time displays, so both turn a
    knob value (0..1) into exactly the same seconds. Pure functions, any thread. */
namespace DelayTimeMath
{
    /** [4/4] Pade approximant of e^x (Horner form). Reads about 0.3 % high near x = -3.5. */
    inline float padeExp (float x) noexcept
    {
        const float p = (((x + 20.0f) * x + 180.0f) * x + 840.0f) * x + 1680.0f;
        const float q = (((x - 20.0f) * x + 180.0f) * x - 840.0f) * x + 1680.0f;
        return p / q;
    }

    /** Logarithmic mapping of v (0..1) onto [minSeconds, maxSeconds]. */
    inline float freeTimeSeconds (float v, float minSeconds, float maxSeconds) noexcept
    {
        const auto a = (float) std::log ((double) minSeconds);
        const auto b = (float) std::log ((double) maxSeconds);
        return padeExp (v * (b - a) + a);
    }

    struct TimeRange { float minSeconds, maxSeconds; };

    /** The engine's short, medium and long free-time ranges, indexed by "simpl_timerng". */
    inline constexpr TimeRange engineTimeRanges[3] { { 0.03f, 0.3f }, { 0.1f, 1.0f }, { 0.8f, 3.2f } };

    inline float freeTimeSeconds (float v, int range) noexcept
    {
        const auto& r = engineTimeRanges[range < 0 ? 0 : (range > 2 ? 2 : range)];
        return freeTimeSeconds (v, r.minSeconds, r.maxSeconds);
    }

    constexpr int numSyncSteps = 28;

    /** Note lengths as 240 x whole notes, longest first: 4/1, 2/1D, 4/1T, 2/1, 1/1D, 2/1T, 1/1, ... 1/128.
        Dotted is x 1.5; triplets are x 2/3 x 0.999, so they sit 0.1 % short. Divided by the tempo in
        bpm this gives seconds. */
    inline constexpr float syncNoteFactors[numSyncSteps] {
        960.0f, 720.0f, 639.36f, 480.0f, 360.0f, 319.68f, 240.0f, 180.0f, 159.84f, 120.0f,
        90.0f, 79.92f, 60.0f, 45.0f, 39.96f, 30.0f, 22.5f, 19.98f, 15.0f, 11.25f,
        9.99f, 7.5f, 5.625f, 4.995f, 3.75f, 2.8125f, 2.4975f, 1.875f
    };

    /** Index into the 28 note lengths: v = 1 gives 0 (4/1), v = 0 gives 27 (1/128).
        Values outside 0..1 give indices outside the table. */
    inline int syncIndex (float v) noexcept
    {
        return (int) (27.0f - std::floor (v * 27.9999f));
    }

    constexpr int numSyncSteps16 = 16;

    /** Index into the 16 note lengths 1/1 .. 1/32 (the 28 lengths' indices 6..21): v = 1 gives 0 (1/1),
        v = 0 gives 15 (1/32). Values outside 0..1 give indices outside 0..15. */
    inline int syncIndex16 (float v) noexcept
    {
        return (int) (15.0f - std::floor (v * 15.9999f));
    }

    /** The note length of v at the tempo in seconds, 0 for an index outside the table. */
    inline float syncTimeSeconds (float v, float bpm) noexcept
    {
        const int i = syncIndex (v);
        return i >= 0 && i < numSyncSteps ? syncNoteFactors[i] / bpm : 0.0f;
    }

    constexpr float minSyncSeconds = 0.03f, maxSyncSeconds = 4.0f;

    /** The delay's time for a knob value: synchronised (held within 0.03..4 s) or free in its range. */
    inline float delayTimeSeconds (float v, bool synced, int range, float bpm) noexcept
    {
        if (! synced)
            return freeTimeSeconds (v, range);

        const float t = syncTimeSeconds (v, bpm);
        return t < minSyncSeconds ? minSyncSeconds : (t > maxSyncSeconds ? maxSyncSeconds : t);
    }
}
