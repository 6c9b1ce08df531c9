#pragma once

#include <juce_core/juce_core.h>
#include <memory>

/** The state element as text and inside the host's binary block: the magic 0x21324356, a 32-bit
    little-endian text length, the UTF-8 text on one line without an XML declaration, and a
    terminating zero. Any thread; every function here allocates. */
namespace HostStateBlock
{
    constexpr juce::uint32 magic = 0x21324356;
    constexpr int headerSize = 8;

    /** The element as one line of XML text without a declaration, with only characters XML can
        carry (SafeXml::toString). */
    juce::String toText (const juce::XmlElement& element);

    /** Parses state text from outside (a host block, a preset, the clipboard) with SafeXml::parse;
        a text longer than StateTextCaps::maxStateBytes is refused unread. */
    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** Parses state bytes from outside (a preset file, clipboard data) with SafeXml::parse. Reads at
        most numBytes; more than StateTextCaps::maxStateBytes are refused unread. */
    std::unique_ptr<juce::XmlElement> parseUtf8 (const char* data, int numBytes);

    /** Replaces dest's content by the host block of element. */
    void write (const juce::XmlElement& element, juce::MemoryBlock& dest);

    /** The element in a host block, or nullptr when the block is too short, has another magic number,
        a length of 0 or with bit 31 set, text longer than StateTextCaps::maxStateBytes, or text that is
        not valid UTF-8 or not XML. The text is the bytes its length states, up to the block's end (a
        zero byte that ends the block ends the text); a zero byte within it refuses the block. Never
        reads past size bytes, nor past the cap. */
    std::unique_ptr<juce::XmlElement> read (const void* data, int size);
}
