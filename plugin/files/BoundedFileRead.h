#pragma once

#include <juce_core/juce_core.h>

/** Reading files and streams from outside with a size cap: a file stated larger than the cap is never
    opened, and at most cap + 1 bytes are ever read, so a file that grows or lies about its size is still
    refused. Only regular files (or links to them) are read: a pipe, socket or device is never opened,
    and the open itself cannot block on one swapped in after the check. Any thread. */
namespace BoundedFileRead
{
    /** The cap for presets and other small documents: 8 MiB. */
    constexpr size_t defaultCap = 8u * 1024u * 1024u;

    /** True for a regular file or a link that leads to one; false for anything else (a folder, a
        pipe, a socket, a device, a dangling link or a link loop). Never opens the file. */
    bool isRegularFile (const juce::File& file);

    /** A size in the words a reason uses: "8 MB" for a whole number of mebibytes, "512 KB" for one of
        kibibytes, else "N bytes". */
    juce::String sizeText (juce::uint64 bytes);

    /** Reads the whole file into dest. Fails, naming the reason in plain words ("it is a folder"), when
        the file is missing, a folder, not an ordinary file, larger than maxBytes or unreadable; dest is
        then empty. */
    juce::Result readFile (const juce::File& file, juce::MemoryBlock& dest, size_t maxBytes = defaultCap);

    /** What stopped a read: the file was refused for what lies at its name (nothing, a folder, not an
        ordinary file, a link loop, too large), or it could not be read (a permission or input/output
        error, which may pass and says nothing about the file's content). */
    enum class Failure { none, refused, readError };

    /** readFile above, also telling which kind of failure stopped it. */
    juce::Result readFile (const juce::File& file, juce::MemoryBlock& dest, size_t maxBytes, Failure& failure);

    /** The system calls of a file's read, in their order: the size check, the open, the reads. */
    enum class Step { stat, open, read };

    /** While one exists, every readFile fails with errorNumber at the given step (for tests: a process
        running as root opens and reads any file whatever its permissions, and an input/output error
        cannot be made on purpose). */
    struct ScopedReadFailure
    {
        explicit ScopedReadFailure (int errorNumber, Step at = Step::read);
        ~ScopedReadFailure();
        JUCE_DECLARE_NON_COPYABLE (ScopedReadFailure)
    };

    /** Reads the rest of the stream into dest, never trusting the length it states; fails when it holds
        more than maxBytes. */
    juce::Result readStream (juce::InputStream& in, juce::MemoryBlock& dest, size_t maxBytes = defaultCap);
}
