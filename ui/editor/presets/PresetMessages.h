#pragma once

#include <juce_core/juce_core.h>

/** What the editor tells the musician when a preset door refuses something or a preset file cannot be
    written: what happened, in plain words with the file's name, and on a line of its own what to do.
    The reason is the short clause the reader or writer gave ("it is damaged"). */
namespace PresetMessages
{
    /** A preset menu pick, a step or a drop that loaded nothing. */
    juce::String loadRefused (const juce::String& path, const juce::String& reason);
    /** A paste that found no preset of this plug-in on the clipboard. */
    juce::String pasteRefused (const juce::String& reason);
    /** A Save or Save As that wrote nothing. */
    juce::String saveFailed (const juce::String& path, const juce::String& reason);
    /** A fresh install whose preset folder could not be made. */
    juce::String folderNotMade (const juce::String& path, const juce::String& reason);

    /** The clause for a clipboard without a preset of this plug-in (anything but empty text). */
    extern const char* const notAPresetOnTheClipboard;
    /** The clause for an empty clipboard. */
    extern const char* const emptyClipboard;
}
