/*
 * Loads a file or stream into memory under a byte cap. The file route checks kind, existence and
 * stated size before opening, then hands the open stream to the stream route, whose loop applies
 * the cap again to the bytes that really arrive. Both routes empty dest first and fill it only on
 * success.
 */
#include "BoundedFileRead.h"

namespace
{
    constexpr int chunkSize = 65536;
}

juce::Result BoundedFileRead::readStream (juce::InputStream& in, juce::MemoryBlock& dest, size_t maxBytes)
{
    // Reads until the stream ends, whatever length it states: an inflating stream states the size its
    // header claims and may hold more.
    dest.reset();
    juce::MemoryOutputStream out;
    juce::HeapBlock<char> buffer (chunkSize);
    // The extra byte tells a full stream from an oversized one: with maxBytes 10 the limit is 11,
    // so a total of 10 passes and 11 fails.
    const auto limit = (juce::int64) maxBytes + 1;
    juce::int64 total = 0;

    while (total < limit)
    {
        const auto got = in.read (buffer, (int) juce::jmin ((juce::int64) chunkSize, limit - total));
        if (got <= 0)
            break;
        out.write (buffer, (size_t) got);
        total += got;
    }

    if (total > (juce::int64) maxBytes)
        return juce::Result::fail ("it is larger than " + juce::String ((juce::int64) maxBytes) + " bytes");

    dest = out.getMemoryBlock();
    return juce::Result::ok();
}

juce::Result BoundedFileRead::readFile (const juce::File& file, juce::MemoryBlock& dest, size_t maxBytes)
{
    dest.reset();
    if (file.isDirectory())
        return juce::Result::fail ("it is a folder");
    if (! file.existsAsFile())
        return juce::Result::fail ("the file does not exist");
    if (file.getSize() > (juce::int64) maxBytes)
        return juce::Result::fail ("it is larger than " + juce::String ((juce::int64) maxBytes) + " bytes");

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return juce::Result::fail ("it cannot be read: " + in.getStatus().getErrorMessage());

    return readStream (in, dest, maxBytes);
}
