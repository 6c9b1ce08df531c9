#pragma once

#include <juce_core/juce_core.h>

/** Replacing a file without ever losing the old one: the new content goes to a hidden temporary file
    beside the target (".qvtmp-" and eight hex digits, so it fits wherever the target's name fits, and
    made exclusively, so concurrent writes into one folder never share one), which is then renamed over
    the target in one step. Until that rename the old file stays as it was; a failure leaves no
    temporary file behind. Any thread. */
namespace SafeFileWrite
{
    /** Writes data as the target's new content, creating missing parent folders. On failure the result
        names the reason and the target is unchanged. */
    juce::Result replaceWith (const juce::File& target, const void* data, size_t numBytes);
    juce::Result replaceWith (const juce::File& target, const juce::MemoryBlock& data);
    juce::Result replaceWith (const juce::File& target, const juce::String& utf8Text);

    /** While one exists, every write fails after writing its temporary file (for tests of the failure
        path: a process running as root can write anywhere). */
    struct ScopedFailure
    {
        ScopedFailure();
        ~ScopedFailure();
        JUCE_DECLARE_NON_COPYABLE (ScopedFailure)
    };
}
