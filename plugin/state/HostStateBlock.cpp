#include "HostStateBlock.h"

namespace HostStateBlock
{
namespace
{
    // Far deeper than any state (root, tree, point) yet far from the parser's stack limits.
    constexpr int maxNesting = 64;

    // Element nesting of text, skipping quoted attribute values, comments and character data;
    // -1 for a document type, whose entities the parser would expand.
    int nestingDepth (const juce::String& text)
    {
        int depth = 0, deepest = 0;
        auto p = text.getCharPointer();

        auto skipPast = [&p] (const char* end)
        {
            const int at = p.indexOf (juce::CharPointer_UTF8 (end));
            if (at < 0) { p = p.findTerminatingNull(); return; }
            p += at + (int) std::strlen (end);
        };

        while (! p.isEmpty())
        {
            if (*p != '<') { ++p; continue; }

            if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("<!--"), 4) == 0) { skipPast ("-->"); continue; }
            if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("<![CDATA["), 9) == 0) { skipPast ("]]>"); continue; }
            if (p[1] == '!')
                return -1;

            ++p;
            const juce::juce_wchar kind = *p;
            juce::juce_wchar quote = 0, last = 0;
            for (; ! p.isEmpty(); ++p)
            {
                const auto c = *p;
                if (quote != 0) { if (c == quote) quote = 0; continue; }
                if (c == '"' || c == '\'') { quote = c; continue; }
                if (c == '>') break;
                if (! juce::CharacterFunctions::isWhitespace (c)) last = c;
            }

            if (kind == '/')
                --depth;
            else if (kind != '?' && last != '/')
                deepest = juce::jmax (deepest, ++depth);
        }
        return deepest;
    }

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
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    const int depth = nestingDepth (text);
    if (depth < 0 || depth > maxNesting)
        return nullptr;
    return juce::XmlDocument::parse (text);
}

std::unique_ptr<juce::XmlElement> parseUtf8 (const char* data, int numBytes)
{
    // Bytes that are not valid UTF-8 are not XML either; a string made of them would let every
    // reader step over its terminating zero at a truncated sequence.
    if (data == nullptr || numBytes <= 0 || ! juce::CharPointer_UTF8::isValidString (data, numBytes))
        return nullptr;
    return parseText (juce::String::fromUTF8 (data, numBytes));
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

    const auto numBytes = (int) juce::jmin ((juce::int64) length, (juce::int64) size - headerSize);
    return parseUtf8 (reinterpret_cast<const char*> (bytes + headerSize), numBytes);
}
}
