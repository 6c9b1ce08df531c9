#pragma once

#include "ModePanelControl.h"
#include <juce_core/juce_core.h>

/** A mode panel's whole control table, with its length: made only from a named array, so the panel's
    controls are as many as its rows and no loop over the rows can run past the last one. */
class ModePanelTable
{
public:
    /** No rows. */
    constexpr ModePanelTable() noexcept = default;

    template <size_t N>
    constexpr ModePanelTable (const ModePanelControl (&table)[N]) noexcept : rows (table), count ((int) N) {}

    /** A temporary array would be gone before the panel reads it. */
    template <size_t N>
    ModePanelTable (const ModePanelControl (&&)[N]) = delete;

    constexpr int size() const noexcept                       { return count; }
    const ModePanelControl& operator[] (int i) const noexcept
    {
        jassert (juce::isPositiveAndBelow (i, count));
        return rows[i];
    }

private:
    const ModePanelControl* rows = nullptr;
    int count = 0;
};
