/*
 * Passes a target to the desktop by starting xdg-open, or gives the same argument list to a
 * replacement launcher when one is set. The launcher and the list of started processes are
 * function-local statics, so they are shared by all calls.
 */
#include "ExternalOpener.h"

namespace
{
    // Started openers, kept until they have ended so each is reaped rather than left as a zombie.
    juce::OwnedArray<juce::ChildProcess>& runningOpeners()
    {
        static juce::OwnedArray<juce::ChildProcess> processes;
        return processes;
    }

    bool startProcess (const juce::StringArray& arguments)
    {
        auto& running = runningOpeners();
        // Runs backwards because remove shifts later entries down, and those have already been
        // checked. Removing an entry also deletes its process object.
        for (int i = running.size(); --i >= 0;)
            if (! running.getUnchecked (i)->isRunning())
                running.remove (i);

        auto process = std::make_unique<juce::ChildProcess>();
        if (! process->start (arguments, 0))
            return false;

        running.add (process.release());
        return true;
    }

    ExternalOpener::Launcher& launcher()
    {
        static ExternalOpener::Launcher current;
        return current;
    }
}

bool ExternalOpener::open (const juce::String& target)
{
    if (target.isEmpty())
        return false;

    const juce::StringArray arguments { "xdg-open", target };
    if (auto& custom = launcher())
        return custom (arguments);
    return startProcess (arguments);
}

void ExternalOpener::setLauncher (Launcher newLauncher)
{
    launcher() = std::move (newLauncher);
}
