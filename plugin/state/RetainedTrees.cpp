#include "RetainedTrees.h"
#include "SafeXml.h"
#include "plugin/params/QvValueTreeHandler.h"
#include <cstring>

namespace RetainedTrees
{
namespace
{
    // The framework's indented text: a line break and two more blanks per level, and an element's
    // attributes continued on a new line, under the first one, once a line holds more than 60 bytes
    // of them.
    constexpr size_t lineBreakBytes = 2;   // "\r\n"
    constexpr size_t indentStep = 2;
    constexpr size_t lineWrapLength = 60;

    // The characters the framework writes as they are; it writes the rest as references.
    bool isWrittenAsIs (juce::juce_wchar c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || (c > 0 && c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr);
    }

    size_t decimalDigits (juce::uint64 n) noexcept
    {
        size_t digits = 1;
        for (; n >= 10; n /= 10)
            ++digits;
        return digits;
    }

    size_t escapedBytes (juce::juce_wchar c) noexcept
    {
        if (! SafeXml::isXmlChar (c))
            c = 0xfffd;   // as SafeXml::writable leaves it
        if (isWrittenAsIs (c))
            return 1;

        switch (c)
        {
            case '&': return 5;   // &amp;
            case '"': return 6;   // &quot;
            case '<':
            case '>': return 4;   // &lt; &gt;
            default:  return 3 + decimalDigits ((juce::uint64) c);   // &#N;, line breaks included
        }
    }

    size_t escapedBytes (const juce::String& text) noexcept
    {
        size_t bytes = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            bytes += escapedBytes (p.getAndAdvance());
        return bytes;
    }

    // ` name="value"`: a binary value is written as its size, a '.' and 6 bits to a character, all of
    // them written as they are.
    size_t attributeBytes (const juce::NamedValueSet::NamedValue& property)
    {
        const auto nameBytes = property.name.toString().getNumBytesAsUTF8();
        if (const auto* data = property.value.getBinaryData())
        {
            const auto size = (juce::uint64) data->getSize();
            return std::strlen ("base64:") + nameBytes + 4 + decimalDigits (size) + 1 + (size * 8 + 5) / 6;
        }
        return nameBytes + 4 + escapedBytes (property.value.toString());
    }

    void measure (const juce::XmlElement& element, size_t indent, WrittenBytes& total)
    {
        const auto& tag = element.getTagName();
        const auto tagBytes = tag.getNumBytesAsUTF8();
        const auto wrapIndent = indent + (size_t) tag.length() + 1;   // counted in characters
        total.oneLine += 1 + tagBytes;
        total.indented += indent + 1 + tagBytes;

        // Read as the value tree reads them, which walks the attribute list once.
        juce::NamedValueSet properties;
        properties.setFromXmlAttributes (element);
        size_t lineBytes = 0;
        for (const auto& property : properties)
        {
            if (lineBytes > lineWrapLength)
            {
                total.indented += lineBreakBytes + wrapIndent;
                lineBytes = 0;
            }
            const auto bytes = attributeBytes (property);
            total.oneLine += bytes;
            total.indented += bytes;
            lineBytes += bytes;
        }

        // A value tree has no text: only the elements among the children are written.
        bool hasChildren = false;
        for (const auto* child : element.getChildIterator())
        {
            if (child->isTextElement())
                continue;
            if (! hasChildren)
            {
                total.oneLine += 1;   // '>'
                total.indented += 1;
                hasChildren = true;
            }
            total.indented += lineBreakBytes;
            measure (*child, indent + indentStep, total);
        }

        if (hasChildren)
        {
            total.oneLine += 3 + tagBytes;   // </tag>
            total.indented += lineBreakBytes + indent + 3 + tagBytes;
        }
        else
        {
            total.oneLine += 2;   // />
            total.indented += 2;
        }
    }
}

juce::String tableTag (int unit)
{
    return "pte" + juce::String (unit + 1);
}

const juce::XmlElement* childTagged (const juce::XmlElement& element, const juce::String& tag)
{
    for (const auto* child : element.getChildIterator())
        if (child->getTagName() == tag)
            return child;
    return nullptr;
}

std::vector<const juce::XmlElement*> of (const juce::XmlElement& state)
{
    std::vector<const juce::XmlElement*> trees;
    const auto takeFirst = [&] (const juce::String& tag)
    {
        if (const auto* child = childTagged (state, tag))
            trees.push_back (child);
    };

    takeFirst (StateIds::wsShape.toString());
    for (int unit = 0; unit < numTables; ++unit)
        takeFirst (tableTag (unit));
    return trees;
}

WrittenBytes writtenBytes (const juce::XmlElement& tree)
{
    WrittenBytes total;
    if (tree.isTextElement())
        return total;
    total.indented += lineBreakBytes;   // a child of the root, on a line of its own
    measure (tree, indentStep, total);
    return total;
}
}
