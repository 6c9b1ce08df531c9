/*
 * Turns settings text into an ordered list of key and value pairs and back. Reading has SafeXml
 * build a tree, then passes its named pairs through set, which keeps entries and index in step:
 * index maps a key to its position in entries. Pairs are not removed singly, so a position holds
 * until parse clears both. Writing decides which lines fit before it puts out the first one.
 */
#include "SettingsEntries.h"
#include "SafeXml.h"

namespace
{
    // The framework's properties-file names.
    const juce::String fileTag ("PROPERTIES");
    const juce::String valueTag ("VALUE");
    const juce::Identifier nameAttribute ("name");
    const juce::Identifier valueAttribute ("val");

    // The layout the framework's own writer gives the document.
    const juce::String header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + fileTag + ">\r\n");
    const juce::String footer ("</" + fileTag + ">\r\n");
    const juce::String indent ("  "), newLine ("\r\n");

    /** The entry's line in the document, or an empty string when SafeXml would refuse what it holds. */
    juce::String lineFor (const juce::String& key, const juce::String& value)
    {
        juce::XmlElement e (valueTag);
        e.setAttribute (nameAttribute, key);
        e.setAttribute (valueAttribute, value);
        // Measured after the replacement, which can lengthen the text: a control character of one
        // byte becomes U+FFFD, three bytes in UTF-8, so 30000 of them come to 90000 and are
        // refused.
        const auto writable = SafeXml::writable (e);
        for (const auto& id : { nameAttribute, valueAttribute })
            if (writable.getStringAttribute (id).getNumBytesAsUTF8() > (size_t) SafeXml::maxTextBytes)
                return {};
        return indent + writable.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) + newLine;
    }
}

juce::Result SettingsEntries::parse (const char* data, size_t numBytes, SettingsEntries& dest)
{
    dest.entries.clear();
    dest.index.clear();

    const auto doc = SafeXml::parse (data, numBytes);
    if (doc == nullptr || ! doc->hasTagName (fileTag))
        return juce::Result::fail ("it is not a settings file");

    // Counted before the first set, so a refusal leaves dest empty, not half filled. Repeated and
    // nameless elements count too.
    int count = 0;
    for ([[maybe_unused]] auto* e : doc->getChildWithTagNameIterator (valueTag))
        if (++count > maxKeys)
            return juce::Result::fail ("it holds more than " + juce::String (maxKeys) + " keys");

    for (auto* e : doc->getChildWithTagNameIterator (valueTag))
    {
        const auto name = e->getStringAttribute (nameAttribute);
        if (name.isEmpty())
            continue;
        // The first child may be a text node, in which case the attribute is read instead.
        const auto* child = e->getFirstChildElement();
        dest.set (name, child != nullptr && ! child->isTextElement()
                            ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                            : e->getStringAttribute (valueAttribute));
    }
    return juce::Result::ok();
}

// The pointer leads into entries, so adding a key or parsing again can invalidate it.
const juce::String* SettingsEntries::find (const juce::String& key) const
{
    const auto it = index.find (key);
    return it != index.end() ? &entries[it->second].second : nullptr;
}

void SettingsEntries::set (const juce::String& key, const juce::String& value)
{
    // The size before the append is the new pair's position: with two entries held, a new key is
    // indexed as 2.
    if (const auto [it, added] = index.try_emplace (key, entries.size()); ! added)
        entries[it->second].second = value;
    else
        entries.emplace_back (key, value);
}

juce::String SettingsEntries::toText (const juce::StringArray& first) const
{
    std::vector<juce::String> lines (entries.size());
    std::vector<bool> placed (entries.size(), false);
    auto roomLeft = maxBytes - header.getNumBytesAsUTF8() - footer.getNumBytesAsUTF8();
    auto keysLeft = maxKeys;

    const auto place = [&] (size_t i)
    {
        if (placed[i])
            return;
        // Marked even if the line is then left out: room only shrinks, so a second try could not
        // succeed, and a key repeated in first is charged once.
        placed[i] = true;
        auto line = lineFor (entries[i].first, entries[i].second);
        const auto bytes = line.getNumBytesAsUTF8();
        // Checked before the subtraction, as roomLeft is unsigned and would wrap. A shorter line
        // may still fit later.
        if (line.isEmpty() || bytes > roomLeft || keysLeft == 0)
            return;
        roomLeft -= bytes;
        --keysLeft;
        lines[i] = std::move (line);
    };

    for (const auto& key : first)
        if (const auto it = index.find (key); it != index.end())
            place (it->second);
    for (size_t i = 0; i < entries.size(); ++i)
        place (i);

    juce::MemoryOutputStream out;
    out << header;
    // Priority decides room, not order: with entries a, b, c and c in first, c is still written
    // last. Lines left out are empty and add nothing.
    for (const auto& line : lines)
        out << line;
    out << footer;
    return out.toUTF8();
}
