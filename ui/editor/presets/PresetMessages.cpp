/*
 * Puts together the editor's preset error texts. Each public function supplies its own opening and
 * advice, passes the caller's reason through, and leaves the layout to message.
 */
#include "PresetMessages.h"

namespace PresetMessages
{
// Lower case and without a full stop, because message sets it after a colon and adds the stop.
const char* const notAPresetOnTheClipboard = "the clipboard does not hold a preset of this plug-in";
const char* const emptyClipboard = "the clipboard is empty";

namespace
{
    // The file's own name: its folder is the one the musician picked it from.
    juce::String quotedName (const juce::String& path)
    {
        // "/Music/Bass.zip" gives "Bass.zip" in quotes; a path without a slash is used whole.
        return "\"" + path.fromLastOccurrenceOf ("/", false, false) + "\"";
    }

    juce::String message (const juce::String& whatFailed, const juce::String& reason, const juce::String& whatToDo)
    {
        // The reason "it is damaged" yields a first line ending in ": it is damaged." with the
        // advice below it.
        return whatFailed + ": " + reason + ".\n" + whatToDo;
    }
}

juce::String loadRefused (const juce::String& path, const juce::String& reason)
{
    return message ("Could not load the preset " + quotedName (path), reason,
                    "Nothing was changed. Choose another preset.");
}

juce::String pasteRefused (const juce::String& reason)
{
    return message ("Could not paste a preset", reason,
                    "Nothing was changed. Copy a preset with \"Copy Preset to Clipboard\" in the menu, then paste it.");
}

juce::String saveFailed (const juce::String& path, const juce::String& reason)
{
    return message ("Could not save the preset " + quotedName (path), reason,
                    "Nothing was saved. Try Save As with another name or folder.");
}

juce::String folderNotMade (const juce::String& path, const juce::String& reason)
{
    // quotedName serves folders too: "/Music/Presets" is shown as "Presets".
    return message ("Could not create the preset folder " + quotedName (path), reason,
                    "Choose a folder with \"Set Preset Folder Location\" in the menu.");
}
}
