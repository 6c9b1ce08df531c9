#include "PluginSettingsFile.h"
#include "SafeXml.h"
#include "plugin/files/BoundedFileRead.h"
#include "plugin/files/SafeFileWrite.h"
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The framework's properties-file names.
    const juce::String fileTag ("PROPERTIES");
    const juce::String valueTag ("VALUE");
    const juce::Identifier nameAttribute ("name");
    const juce::Identifier valueAttribute ("val");

    /** True when nothing at all, not even a link, has the file's name. */
    bool nothingThere (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }

    /** Moves file to aside; one kept from before is replaced (a folder only when it is empty). True when
        file is out of the way, also when someone else moved it first. */
    bool moveAside (const juce::File& file, const juce::File& aside)
    {
        const auto* from = file.getFullPathName().toRawUTF8();
        const auto* to = aside.getFullPathName().toRawUTF8();
        if (std::rename (from, to) == 0 || errno == ENOENT)
            return true;

        // A file cannot replace a folder, nor a folder a file or a folder with something in it.
        if (errno != EISDIR && errno != ENOTDIR && errno != ENOTEMPTY && errno != EEXIST)
            return false;
        if (::unlink (to) != 0 && ::rmdir (to) != 0)
            return false;
        return std::rename (from, to) == 0 || errno == ENOENT;
    }
}

PluginSettingsFile::PluginSettingsFile (const juce::File& f)
    : juce::PropertySet (false), file (f)
{
    if (nothingThere (file) || read().wasOk())
        return;

    // Kept for the user rather than written over: it may still hold their settings.
    mayWrite = moveAside (file, unreadableFileFor (file));
}

PluginSettingsFile::~PluginSettingsFile()
{
    saveIfNeeded();
}

juce::File PluginSettingsFile::unreadableFileFor (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".unreadable");
}

juce::Result PluginSettingsFile::read()
{
    juce::MemoryBlock bytes;
    if (auto result = BoundedFileRead::readFile (file, bytes, maxBytes); result.failed())
        return result;

    const auto doc = SafeXml::parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
    if (doc == nullptr || ! doc->hasTagName (fileTag))
        return juce::Result::fail ("it is not a settings file");

    // As the framework reads it: a value that looked like XML was stored as a child element.
    for (auto* e : doc->getChildWithTagNameIterator (valueTag))
    {
        const auto name = e->getStringAttribute (nameAttribute);
        if (name.isEmpty())
            continue;
        const auto* child = e->getFirstChildElement();
        getAllProperties().set (name, child != nullptr && ! child->isTextElement()
                                          ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                          : e->getStringAttribute (valueAttribute));
    }
    return juce::Result::ok();
}

juce::Result PluginSettingsFile::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    if (! needsWriting)
        return juce::Result::ok();
    if (! mayWrite)
        return juce::Result::fail ("a file that could not be read is in the way of \"" + file.getFullPathName() + "\"");

    juce::XmlElement doc (fileTag);
    const auto& properties = getAllProperties();
    for (int i = 0; i < properties.size(); ++i)
    {
        auto* e = doc.createNewChildElement (valueTag);
        e->setAttribute (nameAttribute, properties.getAllKeys()[i]);
        e->setAttribute (valueAttribute, properties.getAllValues()[i]);
    }

    auto result = SafeFileWrite::replaceWith (file, SafeXml::writable (doc).toString());
    if (result.wasOk())
        needsWriting = false;
    return result;
}
