#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <utility>

/** Whether the first block after a preparation goes on with the stream the blocks before it played, or
    starts a new one, told from the host's timeline: the stream goes on where the host's position is where
    the last block left it (moved on by that block's length as a host that plays, or where it was as one
    that stands still). A host that plays again from elsewhere, or an audio editor's next render from its
    start, begins a new stream. Without a timeline on either side, the stream goes on. Audio thread, but
    prepared(). */
class StreamContinuity
{
public:
    /** The host prepared the plug-in: the next block tells. */
    void prepared() noexcept { askNext = true; }

    /** Every call, with the host's position in samples at its start (none without a timeline) and its
        length: true where this call begins a new stream. */
    bool startsNewStream (std::optional<juce::int64> position, int numSamples) noexcept
    {
        const bool asked = std::exchange (askNext, false);
        const bool isNew = asked && position.has_value() && last.has_value()
                        && *position != last->start && *position != last->start + last->length;
        last.reset();
        if (position.has_value())
            last = Span { *position, numSamples };
        return isNew;
    }

private:
    struct Span
    {
        juce::int64 start;
        int length;
    };

    std::optional<Span> last;
    bool askNext = false;
};
