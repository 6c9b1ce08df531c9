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
    return SafeXml::toString (element, juce::XmlElement::TextFormat().singleLine().withoutHeader());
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

    // The text is what the length states, cut at the block's end, and is refused whole when it holds a
    // zero byte (the parser refuses it): a state does not end early at one, with whatever follows it
    // ignored. The zero the product writes after the text lies beyond the length; one that ends both
    // the stated text and the block is that terminator too. Nothing is read when the text is over
    // the cap.
    const auto* text = reinterpret_cast<const char*> (bytes + headerSize);
    const auto inBlock = (size_t) size - headerSize;
    auto numBytes = juce::jmin ((size_t) length, inBlock);
    if (numBytes > StateTextCaps::maxStateBytes + 1)
        return nullptr;
    if (numBytes == inBlock && text[numBytes - 1] == 0)
        --numBytes;
    return parseUtf8 (text, (int) numBytes);
}
}
