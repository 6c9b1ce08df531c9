#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <utility>

/** Whether the first block after a preparation goes on with the stream the blocks before it played, or
    starts a new one, told from the host's timeline: the stream goes on where the host's position is where
    the last block left it (moved on by that block's length as a host that plays, or where it was as one
    that stands still). A host that plays again from elsewhere, or an audio editor's next render from its
    start, begins a new stream. Without a timeline on either side, the stream goes on. Audio thread, but
    prepared(). Only the first call after a preparation reads the host's position here; the others are
    told where the engine read it. */
class StreamContinuity
{
public:
    /** The host prepared the plug-in: the next call tells. */
    void prepared() noexcept { asking = true; }

    /** The next call is the first after a preparation: it tells whether a new stream begins. */
    bool isAsking() const noexcept { return asking; }

    /** The first call after a preparation, with the host's position in samples at its start (none without
        a timeline): true where it begins a new stream. */
    bool startsNewStream (std::optional<juce::int64> position) noexcept
    {
        asking = false;
        return position.has_value() && last.has_value() && *position != last->start
            && *position != last->start + last->length;
    }

    /** Every call, once played: where the host's timeline stood at its start (none without one), and its
        length. */
    void played (std::optional<juce::int64> start, int numSamples) noexcept
    {
        last.reset();
        if (start.has_value())
            last = Span { *start, numSamples };
    }

private:
    struct Span
    {
        juce::int64 start;
        int length;
    };

    std::optional<Span> last;
    bool asking = false;
};
