#pragma once

#include <juce_core/juce_core.h>
#include <memory>

/** XML text that crosses the product's border: parsing text from outside (host states, preset
    archives, FX-unit presets, the clipboard) and writing elements so that they always read back.

    Parsing uses expat, a parser made for hostile input; the framework's own XML parser never sees
    text from outside. A document is refused whole (nullptr) unless it is well-formed UTF-8 XML with
    no document type (so no entities beyond the five predefined ones), nests at most maxNesting
    elements deep and stays within the element, attribute and text caps. Refusal happens while
    reading, in one pass: nothing is expanded, and nothing is built beyond a cap. Any thread; allocates. */
namespace SafeXml
{
    /** Element levels, root included. A state nests three deep (state, tree, point). */
    constexpr int maxNesting = 64;
    /** Attributes on one element. A state's root carries about 140. */
    constexpr int maxAttributesPerElement = 2048;
    /** Elements and text nodes in one document. A state with every table filled holds a few hundred. */
    constexpr int maxNodes = 65536;
    /** Attributes in one document. */
    constexpr int maxAttributes = 65536;
    /** UTF-8 bytes in one name, attribute value or text. A state writes numbers of about 25 bytes, a
        preset's path (at most 4096) and four table texts of 5467. */
    constexpr int maxTextBytes = 65536;

    /** The tree of a UTF-8 document, or nullptr when it is refused (see above). Reads at most numBytes;
        the encoding named in the declaration is ignored: text from outside is UTF-8 or nothing. So a
        document that starts with a UTF-16 or UTF-32 byte-order mark, or holds a zero byte (as every
        UTF-16 or UTF-32 text does), is refused; a UTF-8 byte-order mark is taken, as it is UTF-8.
        A value whose name begins "base64:", which the framework's trees read as binary data of the
        size its text states before the '.', is refused when it states more bytes than its text holds. */
    std::unique_ptr<juce::XmlElement> parse (const char* data, size_t numBytes);

    /** A copy of element whose attribute values and texts hold only characters XML 1.0 can carry:
        each other character (the control characters other than tab, line feed and carriage return,
        and U+FFFE, U+FFFF) becomes U+FFFD. The framework writes such characters as references that no
        conforming parser reads, so every writer of text for outside writes this copy's text. */
    juce::XmlElement writable (const juce::XmlElement& element);

    /** The text writable (element) gives in format, made in one pass over the text the framework
        writes of element, where each character XML cannot carry is a reference that becomes U+FFFD's.
        The writers of states use these: writable reaches each attribute from the start of its
        element's list, which takes long for elements of thousands. */
    void writeTo (const juce::XmlElement& element, juce::OutputStream& out, const juce::XmlElement::TextFormat& format);
    juce::String toString (const juce::XmlElement& element, const juce::XmlElement::TextFormat& format);

    /** True for the characters XML 1.0 can carry, which writable keeps. */
    bool isXmlChar (juce::juce_wchar c) noexcept;
}
