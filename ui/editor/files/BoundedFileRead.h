#pragma once

#include <juce_core/juce_core.h>

/** Reading files and streams from outside with a size cap: a file stated larger than the cap is never
    opened, and at most cap + 1 bytes are ever read, so a file that grows or lies about its size is still
    refused. Any thread. */
namespace BoundedFileRead
{
    /** The cap for presets and other small documents: 8 MiB. */
    constexpr size_t defaultCap = 8u * 1024u * 1024u;

    /** Reads the whole file into dest. Fails, naming the reason, when the file is missing, a folder,
        larger than maxBytes or unreadable; dest is then empty. */
    juce::Result readFile (const juce::File& file, juce::MemoryBlock& dest, size_t maxBytes = defaultCap);

    /** Reads the rest of the stream into dest, never trusting the length it states; fails when it holds
        more than maxBytes. */
    juce::Result readStream (juce::InputStream& in, juce::MemoryBlock& dest, size_t maxBytes = defaultCap);
}
