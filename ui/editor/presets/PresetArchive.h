#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include "plugin/files/BoundedFileRead.h"

/** The preset file: a ZIP archive "<name>.zip" holding one deflated entry "<name>.qvpreset", the state
    element as a UTF-8 XML document (declaration, then the element over indented lines).

    Archives come from outside, so reading one never trusts it: the file, the entry's stated size and
    the bytes actually inflated are all capped, entry names are never used (nothing is extracted, so
    any name the product writes reads back), and the text is parsed by SafeXml. Any thread; everything here allocates. */
namespace PresetArchive
{
    /** The cap on an archive file and on its entry's text. */
    constexpr size_t maxBytes = BoundedFileRead::defaultCap;

    /** What a save writes: the archive, the entry's name inside it, and the preset name the state
        carries. */
    struct SaveNames
    {
        juce::File archive;
        juce::String entryName;
        juce::String presetName;
    };

    /** Names for a file picked in the save-as chooser: a name ending exactly in ".zip" loses it, and
        ".qvpreset" is appended unless the name ends in it in any letter case; the archive is that
        name with ".zip" in place of its last extension, in the chosen folder. */
    SaveNames namesForChosenFile (const juce::File& chosen);

    /** Names for saving into an existing archive path again. */
    SaveNames namesForArchive (const juce::File& archivePath);

    /** The entry's content for a state element (SafeXml::writeTo, so it always reads back). */
    juce::MemoryBlock entryText (const juce::XmlElement& state);

    /** The archive's bytes: one entry of entryText (state), deflated at level 1, stamped with time. */
    juce::Result build (const juce::XmlElement& state, const juce::String& entryName, juce::Time time,
                        juce::MemoryBlock& dest);

    /** Reads the state element of archive bytes (entry 0, whatever its plain name). On failure the
        result names the reason and state is null. */
    juce::Result read (const void* data, size_t numBytes, std::unique_ptr<juce::XmlElement>& state);

    /** Reads an archive file: a file over maxBytes is refused unopened. */
    juce::Result readFile (const juce::File& file, std::unique_ptr<juce::XmlElement>& state);
}
