#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** Replacing a file without ever losing the old one: the new content goes to a hidden temporary file
    beside the target (".qvtmp-" and eight hex digits, so it fits wherever the target's name fits, and
    made exclusively, so concurrent writes into one folder never share one), which is synced to disk
    and then renamed over the target in one step; the folder is synced after the rename, so the new
    name survives a crash of the machine too. Until that rename the old file stays as it was; a failure
    leaves no temporary file behind.

    A target that is a link stays a link: the file it leads to is replaced (in its own folder), or
    made there when the link's file has gone but its folder is there; a link into a folder that is not
    there, or one that leads back to itself, fails the write and stays as it is. Missing parent folders
    of a target of its own are made; a failed write takes away the ones it made, and nothing else. A
    replaced file keeps its permission bits; a new one gets 0644 less the umask. Any thread. */
namespace SafeFileWrite
{
    /** Writes data as the target's new content (see above). On failure the result names the reason
        and the target is unchanged. */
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

    /** Test seams, installed by one test at a time for the writes it makes itself. While one exists,
        each temporary file's name (without its folder) is taken from temporaryName when that is set,
        and every sync goes through sync (given the open descriptor of the temporary file, or of the
        folder after the rename; it returns what fsync would) when that is set. */
    struct ScopedSeams
    {
        std::function<juce::String()> temporaryName;
        std::function<int (int fd)> sync;

        ScopedSeams();
        ~ScopedSeams();
        JUCE_DECLARE_NON_COPYABLE (ScopedSeams)
    };
}
