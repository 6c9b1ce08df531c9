#pragma once

#include "ModUnitParamBlock.h"
#include "TripleBuffer.h"
#include <juce_data_structures/juce_data_structures.h>

/** Parameter block of one modulation unit's multi-point table: the rates and the unit's drawn table of
    1024 values in 0..1. The table travels in the plug-in state as text ("4096." and the 4096 bytes of
    little-endian floats in JUCE's base-64 form) and reaches the engine through a lock-free hand-over. */
class PteParams : public ModUnitParamBlock
{
public:
    static constexpr int numPoints = 1024;
    static constexpr int numBytes = numPoints * 4;
    using Table = std::array<float, (size_t) numPoints>;

    enum Index { iFreeRate, iSyncRate, iSync, numIds };

    /** Message thread, once: "modN_ptenv_frate", "modN_ptenv_srate", "modN_ptenv_sync" for unit N = unit + 1. */
    void buildParameterIds (int unit);

    /** Message thread: the text form of the table the state holds (1024 zeros before any table arrived). */
    juce::String getTableText() const { return encodeTable (stateTable); }

    /** The text form of a table; a value that is not finite is written as 0. Any thread; allocates. */
    static juce::String encodeTable (const Table& values);

    /** Message thread: takes a table from its text form when the text decodes to exactly 4096 bytes;
        anything else is ignored, the table keeps its contents and false is returned. Allocates. */
    bool setTableText (const juce::String& text);

    /** The values of a table's text form, as setTableText reads them (not yet cleaned), or false when
        the text is not one. Any thread; allocates. */
    static bool decodeTableText (const juce::String& text, Table& values);

    /** The text form of a table of 1024 zeros: "4096." followed by 5462 '.' characters. */
    static juce::String emptyTableText();

    /** Message thread: takes a table, a value that is not finite stored as 0, others clamped to 0..1. */
    void setTable (const Table& values);

    /** The table setTable stores for values. Any thread. */
    static Table sanitised (const Table& values) noexcept;

    /** Message thread: the table the state writer encodes. */
    const Table& getStateTable() const noexcept { return stateTable; }

    /** Audio thread: when a new table was handed over, copies it to dest and returns true. Never waits. */
    bool takeNewTable (Table& dest) noexcept;
    bool hasNewTable() const noexcept { return engineTables.hasNew(); }

    std::atomic<float> freeRate { 0.5f };    // 0..1: 0.01..10 Hz
    std::atomic<float> syncRate { 12.0f };   // tempo-sync step 0..26, 12 = "1/4"
    std::atomic<bool> sync { false };

    /** The engine's phase, refreshed every 1000 samples, for an editor to poll. */
    std::atomic<double> display { 0.0 };

    /** Message thread: the unit's "pte" child tree of the state (invalid until a state brings one). */
    juce::ValueTree tree;

private:
    Table stateTable {};
    TripleBuffer<Table> engineTables;
};
