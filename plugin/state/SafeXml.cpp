#include "SafeXml.h"
#include <cstring>
#include <string>
#include <vector>

// Debian's expat is built with document type support; the declarations of its amplification guard
// are only visible with this defined.
#ifndef XML_DTD
 #define XML_DTD
#endif
#include <expat.h>

namespace SafeXml
{
namespace
{
    // Fed in slices: expat counts lengths in int.
    constexpr size_t sliceBytes = 1u << 20;

    // Entities never get declared (a document type is refused at its start), so nothing should ever
    // amplify; the guard stays as a second line should that ever change.
    constexpr float maxAmplification = 2.0f;
    constexpr unsigned long long amplificationThreshold = 64u * 1024u;

    bool isWhitespace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool isWithinTextCap (const char* text) noexcept
    {
        return ::strnlen (text, (size_t) maxTextBytes + 1) <= (size_t) maxTextBytes;
    }

    // The framework's trees read a value named "base64:..." as binary data of the size stated before
    // its '.', allocated before anything is decoded (a negative size asks for all memory there is).
    // Each character after the '.' carries 6 bits, so a size the text cannot hold is refused.
    bool statesMoreThanItHolds (const char* name, const char* value)
    {
        if (std::strncmp (name, "base64:", 7) != 0)
            return false;
        const char* dot = std::strchr (value, '.');
        if (dot == nullptr)
            return false;   // read as plain text

        const auto stated = juce::String (juce::CharPointer_UTF8 (value), juce::CharPointer_UTF8 (dot)).getIntValue();
        const auto held = (juce::int64) std::strlen (dot + 1);
        return stated < 0 || (juce::int64) stated * 8 > held * 6;
    }

    // Expat honours a UTF-16 byte-order mark, and takes a zero byte among the first two as UTF-16,
    // even in a parser made for UTF-8. No UTF-8 XML holds a zero byte; every UTF-16 or UTF-32 one does.
    bool isUtf8Only (const char* data, size_t numBytes) noexcept
    {
        const auto* b = reinterpret_cast<const unsigned char*> (data);
        if (numBytes >= 2 && ((b[0] == 0xfe && b[1] == 0xff) || (b[0] == 0xff && b[1] == 0xfe)))
            return false;
        return std::memchr (data, 0, numBytes) == nullptr;
    }

    // Builds the tree from expat's events. Children are collected per open element and put in place
    // when it ends, in one pass: the framework's append walks the whole child list each time.
    class TreeBuilder
    {
    public:
        explicit TreeBuilder (XML_Parser p) : parser (p) {}

        std::unique_ptr<juce::XmlElement> root;
        bool refused = false;

        static void XMLCALL startElement (void* user, const XML_Char* name, const XML_Char** attributes)
        {
            static_cast<TreeBuilder*> (user)->start (name, attributes);
        }

        static void XMLCALL endElement (void* user, const XML_Char*)
        {
            static_cast<TreeBuilder*> (user)->end();
        }

        static void XMLCALL characters (void* user, const XML_Char* text, int length)
        {
            auto& builder = *static_cast<TreeBuilder*> (user);
            if (builder.refused)
                return;
            builder.pendingText.append (text, (size_t) length);
            if (builder.pendingText.size() > (size_t) maxTextBytes)
                builder.refuse();
        }

        static void XMLCALL refuseDoctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            static_cast<TreeBuilder*> (user)->refuse();
        }

        static void XMLCALL refuseEntityDecl (void* user, const XML_Char*, int, const XML_Char*, int,
                                              const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            static_cast<TreeBuilder*> (user)->refuse();
        }

        static void XMLCALL refuseSkippedEntity (void* user, const XML_Char*, int)
        {
            static_cast<TreeBuilder*> (user)->refuse();
        }

        static int XMLCALL refuseExternalEntity (XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            return XML_STATUS_ERROR;
        }

    private:
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        XML_Parser parser;
        std::vector<OpenElement> open;
        std::string pendingText;
        int numNodes = 0, numAttributes = 0;

        void refuse()
        {
            if (! refused)
                XML_StopParser (parser, XML_FALSE);
            refused = true;
        }

        bool countNode()
        {
            if (++numNodes > maxNodes)
                refuse();
            return ! refused;
        }

        // Text between tags becomes a text node unless it is whitespace only (indentation), as the
        // framework's own reader does.
        void flushText()
        {
            bool blank = true;
            for (auto c : pendingText)
                blank = blank && isWhitespace (c);

            if (! blank && ! open.empty() && countNode())
                open.back().children.emplace_back (juce::XmlElement::createTextElement (
                    juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size())));
            pendingText.clear();
        }

        void start (const XML_Char* name, const XML_Char** attributes)
        {
            if (refused)
                return;
            flushText();
            if ((int) open.size() >= maxNesting || ! countNode())
                return refuse();

            if (! isWithinTextCap (name))
                return refuse();

            int count = 0;
            for (auto** a = attributes; *a != nullptr; a += 2)
            {
                if (! isWithinTextCap (a[0]) || ! isWithinTextCap (a[1]) || statesMoreThanItHolds (a[0], a[1]))
                    return refuse();
                ++count;
            }
            numAttributes += count;
            if (count > maxAttributesPerElement || numAttributes > maxAttributes)
                return refuse();

            auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
            // In document order; expat has already refused a repeated name.
            for (auto** a = attributes; *a != nullptr; a += 2)
                element->setAttribute (juce::Identifier (juce::String::fromUTF8 (a[0])), juce::String::fromUTF8 (a[1]));

            open.push_back ({ std::move (element), {} });
        }

        void end()
        {
            if (refused || open.empty())
                return;
            flushText();

            auto finished = std::move (open.back());
            open.pop_back();
            for (auto it = finished.children.rbegin(); it != finished.children.rend(); ++it)
                finished.element->prependChildElement (it->release());

            if (open.empty())
                root = std::move (finished.element);
            else
                open.back().children.push_back (std::move (finished.element));
        }
    };

    struct ParserDeleter { void operator() (XML_Parser p) const noexcept { XML_ParserFree (p); } };

    juce::String withXmlCharsOnly (const juce::String& text)
    {
        bool clean = true;
        for (auto p = text.getCharPointer(); ! p.isEmpty() && clean; ++p)
            clean = isXmlChar (*p);
        if (clean)
            return text;

        juce::String result;
        result.preallocateBytes (text.getNumBytesAsUTF8() + 16);
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            result += juce::String::charToString (isXmlChar (*p) ? *p : (juce::juce_wchar) 0xfffd);
        return result;
    }

    void makeWritable (juce::XmlElement& element)
    {
        if (element.isTextElement())
        {
            element.setText (withXmlCharsOnly (element.getText()));
            return;
        }
        // Setting an existing attribute keeps its place.
        for (int i = 0; i < element.getNumAttributes(); ++i)
            element.setAttribute (juce::Identifier (element.getAttributeName (i)),
                                  withXmlCharsOnly (element.getAttributeValue (i)));
        for (auto* child : element.getChildIterator())
            makeWritable (*child);
    }

    // The framework writes every character it does not write as it is as a decimal reference "&#N;",
    // and '&' itself as "&amp;": so each "&#" in its text starts a reference it made.
    void writeWithXmlCharReferencesOnly (const char* text, size_t size, juce::OutputStream& out)
    {
        size_t copied = 0;
        for (const char* amp; copied < size && (amp = static_cast<const char*> (std::memchr (text + copied, '&', size - copied))) != nullptr;)
        {
            const auto at = (size_t) (amp - text);
            size_t end = at + 1;
            if (end < size && text[end] == '#')
            {
                // Digits beyond any character's only make the number larger: it is refused all the same.
                juce::int64 code = 0;
                for (++end; end < size && text[end] >= '0' && text[end] <= '9'; ++end)
                    code = juce::jmin ((juce::int64) 0x110000, code * 10 + (text[end] - '0'));

                if (end < size && text[end] == ';' && ! isXmlChar ((juce::juce_wchar) code))
                {
                    out.write (text + copied, at - copied);
                    out << "&#65533;";
                    copied = end + 1;
                    continue;
                }
            }
            out.write (text + copied, end - copied);
            copied = end;
        }
        out.write (text + copied, size - copied);
    }
}

bool isXmlChar (juce::juce_wchar c) noexcept
{
    return c == 0x9 || c == 0xa || c == 0xd
        || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

std::unique_ptr<juce::XmlElement> parse (const char* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || ! isUtf8Only (data, numBytes))
        return nullptr;

    // The encoding given here overrides whatever the declaration names.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
        return nullptr;

    auto* p = parser.get();
    TreeBuilder builder (p);
    XML_SetUserData (p, &builder);
    XML_SetElementHandler (p, TreeBuilder::startElement, TreeBuilder::endElement);
    XML_SetCharacterDataHandler (p, TreeBuilder::characters);
    XML_SetStartDoctypeDeclHandler (p, TreeBuilder::refuseDoctype);
    XML_SetEntityDeclHandler (p, TreeBuilder::refuseEntityDecl);
    XML_SetSkippedEntityHandler (p, TreeBuilder::refuseSkippedEntity);
    XML_SetExternalEntityRefHandler (p, TreeBuilder::refuseExternalEntity);
    XML_SetParamEntityParsing (p, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification (p, maxAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold (p, amplificationThreshold);

    for (size_t done = 0; done < numBytes;)
    {
        const auto slice = std::min (sliceBytes, numBytes - done);
        const bool last = done + slice == numBytes;
        if (XML_Parse (p, data + done, (int) slice, last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK || builder.refused)
            return nullptr;
        done += slice;
    }

    return std::move (builder.root);
}

juce::XmlElement writable (const juce::XmlElement& element)
{
    juce::XmlElement copy (element);
    makeWritable (copy);
    return copy;
}

void writeTo (const juce::XmlElement& element, juce::OutputStream& out, const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream text;
    element.writeTo (text, format);
    writeWithXmlCharReferencesOnly (static_cast<const char*> (text.getData()), text.getDataSize(), out);
}

juce::String toString (const juce::XmlElement& element, const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream out;
    writeTo (element, out, format);
    return out.toUTF8();
}
}
