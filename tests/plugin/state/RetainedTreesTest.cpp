// The bytes a retained tree takes once saved, measured without writing it, against what the
// framework writes of it: on one line (the host's state, the clipboard) and indented (a preset file).
#include "plugin/state/RetainedTrees.h"
#include "plugin/state/SafeXml.h"
#include "plugin/PluginProcessor.h"
#include <gtest/gtest.h>

namespace
{
    // What the state writer does with a retained tree, written as a child of a root without attributes;
    // the indented form counts the line break before the child, as the measure does.
    RetainedTrees::WrittenBytes writtenByTheFramework (const juce::XmlElement& tree)
    {
        juce::XmlElement root ("r");
        // The detour through a ValueTree matters: it drops text nodes and turns decodable
        // "base64:" attributes into binary values that are encoded again when written. The root
        // takes ownership of the new element.
        root.addChildElement (new juce::XmlElement (SafeXml::writable (*juce::ValueTree::fromXml (tree).createXml())));
        const auto oneLine = root.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        const auto indented = root.toString (juce::XmlElement::TextFormat().withoutHeader());
        // What belongs to the root is taken off: 7 bytes on one line, 11 indented. A child written
        // as <pte1/> thus counts 7 bytes on one line, out of 14.
        const size_t rootOneLine = std::strlen ("<r></r>"), rootIndented = std::strlen ("<r>\r\n</r>\r\n");
        return { oneLine.getNumBytesAsUTF8() - rootOneLine, indented.getNumBytesAsUTF8() - rootIndented };
    }

    // Both ends are included. Callers begin at 1 or higher, as a zero character would end the
    // string.
    juce::String every (juce::juce_wchar first, juce::juce_wchar last)
    {
        juce::String text;
        for (auto c = first; c <= last; ++c)
            text += juce::String::charToString (c);
        return text;
    }
}

TEST (RetainedTrees, WrittenBytesAreWhatTheFrameworkWrites)
{
    // Elements built here, so their values may hold any character, and text beside the children.
    const auto element = [] (const juce::String& tag, std::initializer_list<std::pair<const char*, juce::String>> attributes)
    {
        auto e = std::make_unique<juce::XmlElement> (tag);
        for (const auto& [name, value] : attributes)
            e->setAttribute (name, value);
        return e;
    };
    // Takes over parent and children: release hands each child to the parent, which deletes it
    // later, and leaves null pointers in the vector.
    const auto withChildren = [] (std::unique_ptr<juce::XmlElement> parent, std::vector<std::unique_ptr<juce::XmlElement>> children)
    {
        for (auto& child : children)
            parent->addChildElement (child.release());
        return parent;
    };
    // Value lengths run from valueBytes to valueBytes + 6 in turn, 5 to 11 for valueBytes 5, so
    // line wraps fall at changing places.
    const auto wide = [] (const juce::String& tag, int n, int valueBytes)
    {
        auto e = std::make_unique<juce::XmlElement> (tag);
        for (int i = 0; i < n; ++i)
            e->setAttribute ("a" + juce::String (i), juce::String::repeatedString ("v", valueBytes + i % 7));
        return e;
    };
    // Builds depth + 1 levels. Each level gets its attribute before the step down, so the top
    // carries depth 0 and the innermost element has none; the indentation grows with each level.
    const auto chain = [] (int depth)
    {
        auto top = std::make_unique<juce::XmlElement> ("wsshape");
        auto* at = top.get();
        for (int i = 0; i < depth; ++i)
        {
            at->setAttribute ("depth", i);
            at = at->createNewChildElement ("d");
        }
        return top;
    };

    QvtesselAudioProcessor processor;
    const auto own = processor.createStateXml();

    std::vector<std::pair<const char*, std::unique_ptr<juce::XmlElement>>> cases;
    // Copied, because the child still belongs to the state it was found in.
    cases.emplace_back ("the product's own shape", std::make_unique<juce::XmlElement> (*own.getChildByName ("wsshape")));
    cases.emplace_back ("an empty tree", element ("pte1", {}));
    // Takes in the control characters, quotes, ampersand and angle brackets, which take more bytes
    // when escaped than they do as they stand.
    cases.emplace_back ("every ASCII character", element ("wsshape", { { "v", every (1, 127) } }));
    // The ranges lie around borders: from one to two UTF-8 bytes at 0x80, the surrogates left out
    // between 0xd7ff and 0xe000, the end of the three-byte characters at 0xffff, and the last
    // character there is.
    cases.emplace_back ("beyond ASCII", element ("wsshape", { { "v", every (0x7f, 0x130) + every (0xd7f0, 0xd7ff) + every (0xe000, 0xe010)
                                                                    + every (0xfff0, 0xffff) + every (0x1f600, 0x1f610) + every (0x10fff0, 0x10ffff) } }));
    // The number before the dot is the decoded size: 6 bytes are 48 bits and take 8 characters, 5
    // bytes take 7 with spare bits. A value without a dot does not decode and stays text.
    cases.emplace_back ("binary values", element ("wsshape", { { "base64:data", "6.AAAAAAAA" }, { "base64:empty", "0." },
                                                               { "base64:odd", "5.AAAAAAA" }, { "base64:ten", "10.AAAAAAAAAAAAAA" },
                                                               { "base64:", "3.AAAA" }, { "base64:plain", "no dot" } }));
    // The vector is filled inside a lambda because unique pointers cannot be copied out of an
    // initialiser list.
    cases.emplace_back ("text beside children", withChildren (element ("wsshape", { { "a", "1" } }),
                                                              [] { std::vector<std::unique_ptr<juce::XmlElement>> c;
                                                                   c.emplace_back (juce::XmlElement::createTextElement ("dropped"));
                                                                   c.emplace_back (new juce::XmlElement ("point1"));
                                                                   c.emplace_back (juce::XmlElement::createTextElement ("dropped too"));
                                                                   return c; }()));
    cases.emplace_back ("nested 60 deep", chain (60));
    cases.emplace_back ("attributes wrapped under a short tag", wide ("w", 300, 5));
    // A wrapped line is indented to stand behind the tag, so with 500 characters the blanks
    // outweigh the attributes.
    cases.emplace_back ("attributes wrapped under a long tag", wide (juce::String::repeatedString ("t", 500), 50, 1));
    // This tag has 3 characters but 7 bytes, which keeps the two counts apart: characters for the
    // indentation, bytes for the tag itself.
    cases.emplace_back ("attributes wrapped under a tag beyond ASCII", wide (juce::CharPointer_UTF8 ("t\xc3\xa9\xf0\x9f\x98\x80"), 50, 20));
    cases.emplace_back ("a first attribute longer than a line", wide ("w", 1, 200));
    cases.emplace_back ("children of wide children", withChildren (wide ("w", 20, 3), [&] { std::vector<std::unique_ptr<juce::XmlElement>> c;
                                                                                           c.push_back (wide ("x", 30, 0));
                                                                                           c.push_back (chain (5));
                                                                                           return c; }()));

    for (const auto& [what, tree] : cases)
    {
        SCOPED_TRACE (what);
        // The framework's own output is the reference, so no byte counts are written into the
        // cases.
        const auto expected = writtenByTheFramework (*tree);
        const auto measured = RetainedTrees::writtenBytes (*tree);
        EXPECT_EQ (measured.oneLine, expected.oneLine);
        EXPECT_EQ (measured.indented, expected.indented);
    }
}

TEST (RetainedTrees, TheFirstChildOfEachExactTagIsKept)
{
    // Tags must match exactly, so WSSHAPE, other and pte5 are passed over, and of two wsshape or
    // pte2 elements the one with n = 1 stays.
    const auto state = juce::parseXML ("<QVTESSELFREE><WSSHAPE/><pte2 n='1'/><wsshape n='1'/><wsshape n='2'/><other/>"
                                       "<pte1 n='1'/><pte2 n='2'/><pte5/><pte4 n='1'/></QVTESSELFREE>");
    ASSERT_NE (state, nullptr);
    juce::StringArray kept;
    for (const auto* tree : RetainedTrees::of (*state))
        kept.add (tree->getTagName() + tree->getStringAttribute ("n"));
    // The order is fixed, not that of the document: pte1 comes before pte2 although it stands
    // after it in the text. The absent pte3 leaves no gap.
    EXPECT_EQ (kept, juce::StringArray ({ "wsshape1", "pte11", "pte21", "pte41" }));
}
