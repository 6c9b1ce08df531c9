#pragma once

#include <functional>

/** Where the SIMPLE time display reads the tempo the delay runs at, in bpm. The editor makes one that
    reads its processor and hands it down through the delay section when it builds the section; a
    section built without one (outside an editor) reads 120. Read on the message thread. */
class DelayTempoSource
{
public:
    static constexpr float fallbackBpm = 120.0f;

    /** No source: the tempo reads fallbackBpm. */
    DelayTempoSource() = default;
    explicit DelayTempoSource (std::function<float()> readBpm) : read (std::move (readBpm)) {}

    float bpm() const { return read != nullptr ? read() : fallbackBpm; }

private:
    std::function<float()> read;
};
