#pragma once

#include "FxValueFormat.h"
#include "../../engine/core/SharedObjectHolder.h"
#include <array>

/** The 23 effect-unit types: knob and button captions, defaults, value pop-up flags and the knobs'
    value-to-text formatters. Type 0 is the empty unit; a button caption "----" means the knob has no button.
    One instance per process, shared through SharedRef<FxTypeTable>; constant once built. */
class FxTypeTable
{
public:
    static constexpr int numTypes = 23;
    static constexpr int numKnobs = 4;
    static constexpr int numDefaults = 5; // the four knobs, then the unit's level slider

    /** Builds every entry; allocates only the strings and the formatter objects. */
    FxTypeTable();

    std::array<std::array<juce::String, numKnobs>, numTypes> knobCaptions;
    std::array<std::array<juce::String, numKnobs>, numTypes> buttonCaptions;
    std::array<std::array<float, numDefaults>, numTypes> defaults {};
    /** Flags 0..3 belong to the knobs; the fifth is always 0. */
    std::array<std::array<juce::uint8, numDefaults>, numTypes> popupFlags {};
    std::array<std::array<FxFormatter, numKnobs>, numTypes> formatters;

    // Built for a delay-time and a note display; nothing reads them yet.
    FxFormatter delayTimeFormatter;
    FxFormatter noteFormatter;

    JUCE_DECLARE_NON_COPYABLE (FxTypeTable)
};

using FxTypeTableRef = SharedRef<FxTypeTable>;
