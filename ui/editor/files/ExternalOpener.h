#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** Opens a folder or a web address with the desktop's default application. The target is handed to
    "xdg-open" as one argument of a directly started process: no shell ever sees it, so no text in a
    folder name can run as a command. Message thread. */
namespace ExternalOpener
{
    /** Starts a program from an argument list (argument 0 is the program); false when it could not start. */
    using Launcher = std::function<bool (const juce::StringArray& arguments)>;

    /** Runs "xdg-open target"; false when the opener could not be started. */
    bool open (const juce::String& target);

    /** Replaces the launcher (tests record the arguments); an empty function restores the real one. */
    void setLauncher (Launcher launcher);
}
