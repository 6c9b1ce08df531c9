#include "HostStateBlock.h"
#include "SafeXml.h"
#include "StateTextCaps.h"
#include <cstring>

namespace HostStateBlock
{
namespace
{
    void writeLittleEndian (char* dest, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            dest[i] = (char) ((value >> (8 * i)) & 0xff);
    }

    juce::uint32 readLittleEndian (const unsigned char* src)
    {
        return (juce::uint32) src[0] | ((juce::uint32) src[1] << 8) | ((juce::uint32) src[2] << 16) | ((juce::uint32) src[3] << 24);
    }
}

juce::String toText (const juce::XmlElement& element)
{
    return SafeXml::writable (element).toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    return parseUtf8 (text.toRawUTF8(), (int) juce::jmin (text.getNumBytesAsUTF8(), StateTextCaps::maxStateBytes + 1));
}

std::unique_ptr<juce::XmlElement> parseUtf8 (const char* data, int numBytes)
{
    if (numBytes <= 0 || (size_t) numBytes > StateTextCaps::maxStateBytes)
        return nullptr;
    return SafeXml::parse (data, (size_t) numBytes);
}

void write (const juce::XmlElement& element, juce::MemoryBlock& dest)
{
    const auto text = toText (element);
    const auto utf8 = text.toRawUTF8();
    const auto length = text.getNumBytesAsUTF8();

    dest.setSize (length + headerSize + 1);
    auto* bytes = static_cast<char*> (dest.getData());
    writeLittleEndian (bytes, magic);
    writeLittleEndian (bytes + 4, (juce::uint32) length);
    std::memcpy (bytes + headerSize, utf8, length);
    bytes[headerSize + length] = 0;
}

std::unique_ptr<juce::XmlElement> read (const void* data, int size)
{
    if (data == nullptr || size < headerSize + 1)
        return nullptr;

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto length = readLittleEndian (bytes + 4);
    if (readLittleEndian (bytes) != magic || length == 0 || (length & 0x80000000u) != 0)
        return nullptr;

    // The text ends at its terminating zero, or at the block's end, whatever the length says. It is
    // measured no further than one byte past the cap.
    const auto* text = reinterpret_cast<const char*> (bytes + headerSize);
    const auto available = (size_t) juce::jmin ((juce::int64) length, (juce::int64) size - headerSize,
                                                (juce::int64) StateTextCaps::maxStateBytes + 1);
    return parseUtf8 (text, (int) ::strnlen (text, available));
}
}
