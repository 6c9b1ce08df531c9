#include "BoundedFileRead.h"

juce::Result BoundedFileRead::readStream (juce::InputStream& in, juce::MemoryBlock& dest, size_t maxBytes)
{
    dest.reset();
    juce::MemoryOutputStream out;
    const auto copied = out.writeFromInputStream (in, (juce::int64) maxBytes + 1);

    if (copied > (juce::int64) maxBytes)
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
