#pragma once

#include <juce_core/juce_core.h>

/** The per-user settings file: keys and string values in the framework's XML properties format
    (a "PROPERTIES" root holding one "VALUE" element with "name" and "val" per key), so the files that
    earlier versions wrote through the framework's properties file keep loading, and the framework can
    read what this writes.

    The file is read like every file from outside: only a regular file, never blocking on the open, at
    most maxBytes, parsed strictly (SafeXml). A missing file gives no keys. Anything else at the file's
    name that cannot be read whole (too large, not XML, not a settings file, a pipe, a folder) is moved
    aside to "<name>.unreadable", replacing one kept from before, and the settings start with no keys;
    when it cannot be moved aside it stays untouched and nothing is ever written over it. Writes replace
    the file in one rename. Message thread. */
class PluginSettingsFile : public juce::PropertySet
{
public:
    /** The largest file read. A file written by the plug-in holds ten keys in about 1 KB. */
    static constexpr size_t maxBytes = 1u << 20;

    /** Reads file, or moves it aside (see above). */
    explicit PluginSettingsFile (const juce::File& file);
    /** Writes changes not yet written. */
    ~PluginSettingsFile() override;

    /** Where a file that could not be read is kept. */
    static juce::File unreadableFileFor (const juce::File& file);

    /** Writes every key when a value changed since the file was read or last written. Fails, naming the
        reason, when the write fails or an unreadable file could not be moved out of the way. */
    juce::Result saveIfNeeded();

private:
    void propertyChanged() override { needsWriting = true; }
    juce::Result read();

    const juce::File file;
    bool needsWriting = false;
    bool mayWrite = true;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingsFile)
};
