#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

/** One modulation assignment: a source (0 none, 1-4 units, 5-8 macros) and a depth. */
struct ModSlot
{
    std::atomic<int> source { 0 };
    std::atomic<float> depth { 0.0f };
};

/** A modulatable parameter's two slots and its mod-active flag. */
struct ModTarget
{
    juce::String id;        // the target parameter's ID; slot IDs derive from it
    int depthCurve = 1;     // curve table (1..3) that the depths pass through
    ModSlot slots[2];
    std::atomic<bool> active { false };

    static juce::String sourceId (const juce::String& target, int slot) { return target + "_modsrc" + juce::String (slot + 1); }
    static juce::String depthId (const juce::String& target, int slot)  { return target + "_moddep" + juce::String (slot + 1); }

    /** Active when a slot has a source >= 1 and a depth != 0 (NaN counts as non-zero). */
    void updateActive() noexcept
    {
        constexpr auto order = std::memory_order_relaxed;   // the slots' writer's own reads
        bool on = false;
        for (auto& s : slots)
            on = on || (s.source.load (order) >= 1 && ! (s.depth.load (order) == 0.0f));
        active.store (on, order);
    }

    void clear() noexcept
    {
        for (auto& s : slots) { s.source.store (0); s.depth.store (0.0f); }
        active.store (false);
    }
};
