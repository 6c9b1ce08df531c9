/*
 * Puts SafeXml's parser and the writers that feed it through their limits and round trips. The
 * first tests give the parser raw text and check what it refuses (size, nesting, encoding) and
 * what tree it builds from the rest. The later ones write elements as a host block, a preset
 * archive or an FX-unit file, read them back and compare with SafeXml::writable, which replaces
 * characters XML cannot carry. One list of awkward names runs through these round trips, and the
 * product's own states are also measured against the limits.
 */
#include "plugin/state/SafeXml.h"
#include "tests/plugin/state/StateTestSupport.h"
#include "tests/support/HostileXml.h"
#include "tests/support/StateTextCases.h"
#include "plugin/state/RetainedTrees.h"
#include "plugin/state/StateTextCaps.h"
#include "ui/editor/fxunit/FxUnitPresetFile.h"
#include "ui/editor/presets/PresetArchive.h"

namespace
{
    // Passes the length along with the pointer, so that zero bytes inside UTF-16 or UTF-32 text
    // reach the parser instead of ending it. A null result means the text was refused.
    std::unique_ptr<juce::XmlElement> parse (const std::string& text)
    {
        return SafeXml::parse (text.data(), text.size());
    }

    // Counts levels, not steps: an element without children has depth 1, <a><b/></a> has 2.
    int depthOf (const juce::XmlElement& e)
    {
        int deepest = 0;
        for (auto* child : e.getChildIterator())
            deepest = juce::jmax (deepest, depthOf (*child));
        return deepest + 1;
    }

    // Nodes and attributes are totals over a tree; widest is the largest number of attributes on a
    // single element.
    struct Census { int nodes = 0, attributes = 0, widest = 0; };

    // Adds to what c already holds, so the caller has to start with a fresh Census for each tree.
    void count (const juce::XmlElement& e, Census& c)
    {
        ++c.nodes;
        c.attributes += e.getNumAttributes();
        c.widest = juce::jmax (c.widest, e.getNumAttributes());
        for (auto* child : e.getChildIterator())
            count (*child, c);
    }

    // Names with every kind of character a user or a file name can bring, and what XML keeps of each.
    struct NameCase { const char* what; juce::String name; juce::String readBack; };

    std::vector<NameCase> nameCases()
    {
        // Plain char strings are taken as ASCII by juce::String, so the bytes have to be marked as
        // UTF-8.
        const auto utf8 = [] (const char* s) { return juce::String (juce::CharPointer_UTF8 (s)); };
        // U+0001, U+001F and U+FFFE are not allowed in XML 1.0, not even as character references.
        const juce::String controls = juce::String::charToString (1) + "x" + juce::String::charToString (0x1f)
                                    + juce::String::charToString (0xfffe);
        const auto replacement = juce::String::charToString (0xfffd);
        // Only the characters XML cannot carry read back differently, each as one U+FFFD: three of
        // them around an x give one, the x, then two. A U+FFFD that was in the name from the start
        // stays as it is.
        return {
            { "markup", "q\" a' & < > ]]> &amp; <!DOCTYPE", "q\" a' & < > ]]> &amp; <!DOCTYPE" },
            { "blanks", "tab\tline\nreturn\r\n  two spaces ", "tab\tline\nreturn\r\n  two spaces " },
            { "backslashes", "a\\b\\", "a\\b\\" },
            { "beyond ASCII", utf8 ("\xc3\xbc \xe2\x9c\x93 \xf0\x9f\x8e\xb9 \xef\xbf\xbd"), utf8 ("\xc3\xbc \xe2\x9c\x93 \xf0\x9f\x8e\xb9 \xef\xbf\xbd") },
            { "characters XML cannot carry", controls, replacement + "x" + replacement + replacement },
            { "empty", {}, {} },
        };
    }
}

TEST (SafeXml, HostileTextsAreRefusedWhileReading)
{
    for (const auto& c : qvtest::hostileXmlCases())
    {
        SCOPED_TRACE (c.what);
        auto element = parse (c.text);
        EXPECT_EQ (element != nullptr, c.wellFormed);
        // A text that is accepted must be nested exactly to the limit, so a limit set lower by one
        // would show here as well as one set higher.
        if (element != nullptr)
            EXPECT_EQ (depthOf (*element), SafeXml::maxNesting);
    }
    // The hostile texts are built from their own copy of the limit; if the two part, the cases no
    // longer sit at the border.
    EXPECT_EQ (qvtest::stateNestingLimit, SafeXml::maxNesting);
}

TEST (SafeXml, CapsOnAttributesAndNodes)
{
    const auto withAttributes = [] (int n)
    {
        std::string text = "<a";
        // Numbered names keep the attributes distinct. Repeated ones would be refused as malformed
        // XML, whatever the cap.
        for (int i = 0; i < n; ++i)
            text += " a" + std::to_string (i) + "=\"\"";
        return text + "/>";
    };
    EXPECT_NE (parse (withAttributes (SafeXml::maxAttributesPerElement)), nullptr);
    EXPECT_EQ (parse (withAttributes (SafeXml::maxAttributesPerElement + 1)), nullptr);

    const auto withChildren = [] (int n)
    {
        std::string text = "<r>";
        for (int i = 0; i < n; ++i)
            text += "<c/>";
        return text + "</r>";
    };
    // The root counts as a node too: maxNodes - 1 children plus the root reach the cap exactly,
    // and one more child exceeds it.
    auto wide = parse (withChildren (SafeXml::maxNodes - 1));
    ASSERT_NE (wide, nullptr);
    EXPECT_EQ (wide->getNumChildElements(), SafeXml::maxNodes - 1);
    EXPECT_EQ (parse (withChildren (SafeXml::maxNodes)), nullptr);

    std::string manyElementsWithAttributes = "<r>";
    // Cuts off the "<a" and puts "<c" in its place, which gives an element filled to its own cap.
    const auto row = "<c" + withAttributes (SafeXml::maxAttributesPerElement).substr (2);
    // The <= adds one row beyond the quotient, so the total goes over while each element stays
    // within its own cap. With a total of 10 and 4 per element, 10 / 4 gives 2, so three rows
    // bring 12 attributes.
    for (int i = 0; i <= SafeXml::maxAttributes / SafeXml::maxAttributesPerElement; ++i)
        manyElementsWithAttributes += row;
    EXPECT_EQ (parse (manyElementsWithAttributes + "</r>"), nullptr);
}

// Expat honours a UTF-16 byte-order mark, and takes a leading zero byte as UTF-16, even in a parser made
// for UTF-8: such a preset archive loaded. Text from outside is UTF-8 or nothing; a UTF-8 mark is UTF-8.
TEST (SafeXml, OnlyUtf8IsRead)
{
    const std::string text = "<QVTESSELFREE presetName=\"x\"/>";
    // unit is the width of the mark in bytes. What remains begins with a letter and a zero byte,
    // or the other way round, and must be refused without a mark to go by.
    const auto withoutMark = [] (const std::string& s, size_t unit) { return s.substr (unit); };
    const struct { const char* what; std::string bytes; bool accepted; } cases[] = {
        { "UTF-8", text, true },
        { "UTF-8 with a byte-order mark", "\xef\xbb\xbf" + text, true },
        { "UTF-16 LE with a byte-order mark", qvtest::encoded (text, 2, false), false },
        { "UTF-16 BE with a byte-order mark", qvtest::encoded (text, 2, true), false },
        { "UTF-16 LE without a mark", withoutMark (qvtest::encoded (text, 2, false), 2), false },
        { "UTF-16 BE without a mark", withoutMark (qvtest::encoded (text, 2, true), 2), false },
        { "UTF-32 LE with a byte-order mark", qvtest::encoded (text, 4, false), false },
        { "UTF-32 BE with a byte-order mark", qvtest::encoded (text, 4, true), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parse (c.bytes) != nullptr, c.accepted) << c.what;
}

// Every name, attribute value and text is read up to its cap; one byte more refuses the document.
TEST (SafeXml, TextsUpToTheirCap)
{
    const auto cap = (size_t) SafeXml::maxTextBytes;
    // The last place splits the text: one letter is dropped and &amp; stands for one character, so
    // a text of cap letters again yields cap bytes. This shows that pieces are added up and that
    // the cap counts decoded bytes, not those in the document.
    const struct { const char* what; std::function<std::string (const std::string&)> document; } places[] = {
        { "tag", [] (const std::string& t) { return "<" + t + "/>"; } },
        { "attribute name", [] (const std::string& t) { return "<r " + t + "=\"v\"/>"; } },
        { "attribute value", [] (const std::string& t) { return "<r a=\"" + t + "\"/>"; } },
        { "text", [] (const std::string& t) { return "<r>" + t + "</r>"; } },
        { "text in several pieces", [] (const std::string& t) { return "<r>" + t.substr (1) + "&amp;</r>"; } },
    };
    for (const auto& place : places)
    {
        SCOPED_TRACE (place.what);
        // The letter a is one byte in UTF-8, so the length of the string is the number of bytes
        // measured.
        EXPECT_NE (parse (place.document (std::string (cap, 'a'))), nullptr);
        EXPECT_EQ (parse (place.document (std::string (cap + 1, 'a'))), nullptr);
    }
}

TEST (SafeXml, BuildsTheTreeInDocumentOrder)
{
    // The declaration, the comment and the processing instruction must leave no nodes. The
    // document itself holds only ASCII; the characters beyond it are written as references.
    auto e = parse ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- c --><?pi x?>\n"
                    "<r z=\"1\" a=\"&lt;&amp;&gt;&quot;&apos;&#9;&#10;&#13;&#233;&#x1F3B9;\" m=\"x\">\n"
                    "  <first/>\n  text &amp; <![CDATA[<raw>]]> more\n  <second k=\"v\"><third/></second>\n</r>");
    ASSERT_NE (e, nullptr);
    ASSERT_EQ (e->getNumAttributes(), 3);
    // Names are checked by position: z stays before a, as written, and is not sorted.
    EXPECT_EQ (e->getAttributeName (0), "z");
    EXPECT_EQ (e->getAttributeName (1), "a");
    EXPECT_EQ (e->getAttributeName (2), "m");
    // Tab, line feed and carriage return survive in an attribute only because they are written as
    // references; XML turns literal ones into spaces.
    EXPECT_EQ (e->getAttributeValue (1), juce::String (juce::CharPointer_UTF8 ("<&>\"'\t\n\r\xc3\xa9\xf0\x9f\x8e\xb9")));

    // Indentation alone makes no text node; text with content keeps its blanks, as the framework's reader does.
    ASSERT_EQ (e->getNumChildElements(), 3);
    EXPECT_EQ (e->getChildElement (0)->getTagName(), "first");
    ASSERT_TRUE (e->getChildElement (1)->isTextElement());
    // Text, a reference and a CDATA section that follow one another become a single node, with the
    // blanks and line breaks around them kept.
    EXPECT_EQ (e->getChildElement (1)->getText(), "\n  text & <raw> more\n  ");
    EXPECT_EQ (e->getChildElement (2)->getStringAttribute ("k"), "v");
    EXPECT_NE (e->getChildElement (2)->getChildByName ("third"), nullptr);
}

TEST (SafeXml, EveryWriterOfTextReadsBack)
{
    using Writer = std::function<std::string (const juce::XmlElement&)>;
    const std::pair<const char*, Writer> writers[] = {
        { "host block", [] (const juce::XmlElement& e) { return HostStateBlock::toText (e).toStdString(); } },
        { "archive entry", [] (const juce::XmlElement& e) { return PresetArchive::entryText (e).toString().toStdString(); } },
        { "writable copy, default format", [] (const juce::XmlElement& e) { return SafeXml::writable (e).toString().toStdString(); } },
    };

    for (const auto& c : nameCases())
    {
        SCOPED_TRACE (c.what);
        juce::XmlElement element ("QVTESSELFREE");
        element.setAttribute ("presetName", c.name);
        element.setAttribute ("amp_vol", 0.25);
        // The dot keeps the text from being empty or blank, as the parser makes no node of blanks
        // alone and the trees would then differ in shape.
        element.addChildElement (juce::XmlElement::createTextElement (c.name + "."));

        juce::XmlElement expected ("QVTESSELFREE");
        expected.setAttribute ("presetName", c.readBack);
        expected.setAttribute ("amp_vol", 0.25);
        expected.addChildElement (juce::XmlElement::createTextElement (c.readBack + "."));

        for (const auto& [what, write] : writers)
        {
            SCOPED_TRACE (what);
            auto back = parse (write (element));
            ASSERT_NE (back, nullptr);
            // An attribute value gives back its carriage returns unchanged, unlike the text node
            // below.
            EXPECT_EQ (back->getStringAttribute ("presetName"), c.readBack);
            // Text keeps its characters but for line ends, which XML reads as line feeds.
            auto expectedText = expected;
            // Pairs are replaced before single carriage returns. The other way round, each pair
            // would become two line feeds.
            expectedText.getChildElement (0)->setText (c.readBack.replace ("\r\n", "\n").replaceCharacter ('\r', '\n') + ".");
            // The false means that the order of attributes counts in the comparison.
            EXPECT_TRUE (back->isEquivalentTo (&expectedText, false)) << back->toString();
        }
    }
}

// The writers of text for outside make in one pass over the text what the writable copy writes: the
// same bytes, in every format, whatever the values hold.
TEST (SafeXml, TextWritersWriteWhatTheWritableCopyWrites)
{
    const juce::XmlElement::TextFormat formats[] = { {}, juce::XmlElement::TextFormat().singleLine().withoutHeader() };
    for (const auto& c : nameCases())
    {
        SCOPED_TRACE (c.what);
        juce::XmlElement element ("QVTESSELFREE");
        element.setAttribute ("presetName", c.name);
        // These values merely look like character references. They must be escaped as ordinary
        // text and not be mistaken for the references a writer puts in itself.
        element.setAttribute ("written", "&#1; &#-1; &#65533; &#x1;");
        auto* child = element.createNewChildElement ("wsshape");
        // U+FFFF in the middle makes a replacement necessary between two stretches of text, and in
        // a child element instead of the root.
        child->setAttribute ("v", c.name + juce::String::charToString (0xffff) + c.name);
        child->addTextElement (c.name);

        for (const auto& format : formats)
            EXPECT_EQ (SafeXml::toString (element, format), SafeXml::writable (element).toString (format));
    }
}

// Every state the product writes reads back as the same tree, through the host's block and through
// a saved archive; and it stays far inside the parser's limits.
TEST (SafeXml, EveryStateTheProductWritesReadsBackIdentical)
{
    QvtesselAudioProcessor p;
    const auto numParameters = p.getParameterIds().size();

    // The setups run one after another on the same processor and add up: the names, for instance,
    // are set on top of the randomised parameters.
    std::vector<std::pair<juce::String, std::function<void()>>> setups = {
        { "defaults", [] {} },
        { "every parameter at its lower end", [&] { for (int i = 0; i < numParameters; ++i) qvtest::setNormalised (p, i, 0.0f); } },
        { "every parameter at its upper end", [&] { for (int i = 0; i < numParameters; ++i) qvtest::setNormalised (p, i, 1.0f); } },
        { "randomised", [&] { p.randomise ("ALL", false); } },
    };
    // The name is copied into the lambda, because the list of cases is gone by the time the setups
    // run.
    for (const auto& c : nameCases())
        setups.push_back ({ juce::String ("named: ") + c.what, [&p, name = c.name] { p.setPresetName (name); } });
    // A save names the preset after its file: at most 255 bytes.
    setups.push_back ({ "the longest file name", [&p] { p.setPresetName (juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 127) + "x"); } });
    setups.push_back ({ "the longest preset path", [&p] { p.setCurrentPresetPath ("/" + juce::String::repeatedString ("p", 4094)); } });

    for (const auto& [what, setup] : setups)
    {
        SCOPED_TRACE (what);
        setup();
        const auto state = p.createStateXml();
        // The reference is the writable copy, not the state itself, since a name with control
        // characters comes back with replacements.
        const auto expected = SafeXml::writable (state);

        auto fromHost = qvtest::elementOf (qvtest::stateOf (p));
        ASSERT_NE (fromHost, nullptr);
        EXPECT_TRUE (fromHost->isEquivalentTo (&expected, false));

        juce::MemoryBlock archive;
        ASSERT_TRUE (PresetArchive::build (state, "x.qvpreset", juce::Time::getCurrentTime(), archive).wasOk());
        std::unique_ptr<juce::XmlElement> fromArchive;
        ASSERT_TRUE (PresetArchive::read (archive.getData(), archive.getSize(), fromArchive).wasOk());
        EXPECT_TRUE (fromArchive->isEquivalentTo (&expected, false));

        // Every text within its cap, eight times over.
        const auto text = HostStateBlock::toText (state);
        // The factor of 8 asks for room to spare: a state that merely fits its cap fails here, so
        // growth is noticed long before the product could no longer read its own files.
        EXPECT_LE (text.getNumBytesAsUTF8() * 8, StateTextCaps::maxStateBytes);
        EXPECT_TRUE (StateTextCaps::check (state).wasOk());
        // The cap holds for the retained trees together, so their sizes are summed, in the
        // indented form with its line breaks and blanks.
        size_t retained = 0;
        for (const auto* tree : RetainedTrees::of (state))
            retained += RetainedTrees::writtenBytes (*tree).indented;
        EXPECT_LE (retained * 8, StateTextCaps::maxRetainedTreeBytes);
        EXPECT_LE (state.getStringAttribute ("presetName").getNumBytesAsUTF8() * 8, (size_t) StateTextCaps::maxPresetNameBytes);
        EXPECT_LE (state.getStringAttribute ("procorder").getNumBytesAsUTF8() * 8, (size_t) StateTextCaps::maxOrderTextBytes);
        for (int i = 0; i < state.getNumAttributes(); ++i)
            EXPECT_LE (state.getAttributeValue (i).getNumBytesAsUTF8() * 8, (size_t) SafeXml::maxTextBytes) << state.getAttributeName (i);

        Census census;
        count (state, census);
        // The root, wsshape and its points already make three levels, so the nesting limit has to
        // be at least 24.
        EXPECT_LE (depthOf (state) * 8, SafeXml::maxNesting);
        EXPECT_LE (census.widest * 8, SafeXml::maxAttributesPerElement);
        EXPECT_LE (census.nodes * 8, SafeXml::maxNodes);
        EXPECT_LE (census.attributes * 8, SafeXml::maxAttributes);
    }

    // The FX-unit preset file, named the same ways.
    juce::TemporaryFile file (".qvfxunit");
    // Each name overwrites the same temporary file, so every read also shows that nothing of the
    // previous, possibly longer, content is left.
    for (const auto& c : nameCases())
    {
        SCOPED_TRACE (juce::String ("FX-unit preset named: ") + c.what);
        auto element = FxUnitPresetFile::toTree ({}).createXml();
        // The name is set on the finished element, past anything toTree might do with it, so the
        // file writer meets the raw characters.
        element->setAttribute (FxUnitPresetFile::presetNameAttribute(), c.name);
        ASSERT_TRUE (FxUnitPresetFile::writeFile (file.getFile(), *element).wasOk());
        auto back = FxUnitPresetFile::readFile (file.getFile());
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (back->getStringAttribute (FxUnitPresetFile::presetNameAttribute()), c.readBack);
        const auto expected = SafeXml::writable (*element);
        EXPECT_TRUE (back->isEquivalentTo (&expected, false));
    }
}
