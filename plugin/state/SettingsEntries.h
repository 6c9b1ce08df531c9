#pragma once

#include <juce_core/juce_core.h>
#include <unordered_map>
#include <utility>
#include <vector>

/** The keys and string values of the settings file in file order, each key found by its hash, and
    their text in the framework's XML properties format (a "PROPERTIES" root holding one "VALUE"
    element with "name" and "val" per key), so that files earlier versions wrote through the
    framework's properties file keep loading and the framework reads what this writes.

    Bounded both ways: a document is read only when it holds at most maxKeys keys, and the text
    written is at most maxBytes long, holds at most maxKeys keys and only names and values the strict
    parser (SafeXml) takes, so whatever is written reads back. Any thread; allocates. */
class SettingsEntries
{
public:
    /** The largest file read. A file written by the plug-in holds ten keys in about 1 KB. */
    static constexpr size_t maxBytes = 1u << 20;
    /** The most "VALUE" elements a file read may hold: far above the ten keys the plug-in writes, low
        enough that even keys whose hashes all meet stay quick to read (qv_bench's Settings cases
        measure it). */
    static constexpr int maxKeys = 1024;

    /** Reads a document into dest, replacing what it held. Fails, naming why, when SafeXml refuses the
        text, its root is not "PROPERTIES" or it holds more than maxKeys "VALUE" elements. Read as the
        framework reads it: a later value of a key replaces the earlier one in its place, a key without
        a name is skipped, and a value stored as a child element reads as that element's text. */
    static juce::Result parse (const char* data, size_t numBytes, SettingsEntries& dest);

    /** The key's value, or nullptr when it has none. */
    const juce::String* find (const juce::String& key) const;
    /** Sets the key's value; a new key goes to the end. */
    void set (const juce::String& key, const juce::String& value);
    int size() const noexcept { return (int) entries.size(); }
    const std::pair<juce::String, juce::String>& operator[] (int i) const { return entries[(size_t) i]; }

    /** The document of the entries in their order, within the caps above: the keys named in first take
        their room before the others, which then go in order while they fit. An entry that does not fit,
        or whose name or value is longer than SafeXml takes, is left out. */
    juce::String toText (const juce::StringArray& first) const;

private:
    std::vector<std::pair<juce::String, juce::String>> entries;
    std::unordered_map<juce::String, size_t> index;
};
