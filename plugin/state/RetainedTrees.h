#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** The trees a state carries that the plug-in keeps as they came and writes back with every save: the
    wave-shaper shape ("wsshape") and the four table trees ("pte1".."pte4"). Each is read into a value
    tree and written back by the framework, which escapes what it writes ('"' as &quot;, a character
    beyond ASCII as &#N;), so a tree can take several times the bytes once saved that it took when it
    came. writtenBytes measures that from the element, without writing it. Any thread. */
namespace RetainedTrees
{
    constexpr int numTables = 4;

    /** "pte1".."pte4" for unit 0..3. */
    juce::String tableTag (int unit);

    /** The first child of element tagged exactly tag (the framework's lookups by tag ignore case). */
    const juce::XmlElement* childTagged (const juce::XmlElement& element, const juce::String& tag);

    /** The children of state that applying it keeps: the first tagged exactly "wsshape" and, for each
        unit, the first tagged exactly with its table tag. */
    std::vector<const juce::XmlElement*> of (const juce::XmlElement& state);

    struct WrittenBytes
    {
        size_t oneLine = 0;    // in the host's state and the clipboard's text
        size_t indented = 0;   // in a preset file, with its line break before it; never less than oneLine
    };

    /** The bytes tree takes as a child of the state's root once it has been read into a value tree
        (ValueTree::fromXml: text dropped, "base64:" values decoded) and written back as the state writer
        writes it (ValueTree::createXml, SafeXml::writable, the framework's escaping). One pass over
        the tree; allocates only to decode "base64:" values, as the value tree does. The recursion
        follows the tree's nesting, which the parser caps. */
    WrittenBytes writtenBytes (const juce::XmlElement& tree);
}
