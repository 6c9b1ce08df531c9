// Another process sharing the settings file, for the settings tests.
//
//   qv_settings_writer <settings file> <key> <value>
//     saves one key into the file as an instance of the plug-in saves it, printing "busy" when it first
//     finds another writer holding the file's lock; it then tries again every few milliseconds, as an
//     instance tries again on later ticks, until the save lands.
//
//   qv_settings_writer --hold <settings file> <seconds>
//     takes the file's lock as a writer does, prints "held", and keeps it until its standard input
//     ends or the seconds have passed.
#include "plugin/files/SharedLockDeadline.h"
#include "plugin/state/PluginSettingsFile.h"
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace
{
    void say (const char* line)
    {
        std::fputs (line, stdout);
        std::fflush (stdout);
    }

    int hold (const juce::File& file, int seconds)
    {
        const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        ScopedFileLock lock (PluginSettingsFile::lockFileFor (file));
        if (! SharedLockDeadline (seconds * 1000, SharedLockDeadline::systemClock()).waitFor (lock))
            return 1;
        say ("held\n");
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        char c;
        for (double left; (left = giveUpAt - juce::Time::getMillisecondCounterHiRes()) > 0.0;)
            if (::poll (&input, 1, (int) left + 1) > 0 && ::read (STDIN_FILENO, &c, 1) <= 0)
                break;
        return 0;
    }

    int save (const juce::File& file, const juce::String& key, const juce::String& value)
    {
        PluginSettingsFile settings (file);
        bool saidBusy = false;
        settings.setSaveHooks ({ [&saidBusy] { if (! std::exchange (saidBusy, true)) say ("busy\n"); }, {} });
        settings.setValue (key, value);
        auto result = settings.saveIfNeeded();
        while (settings.isWaitingForLock())
        {
            juce::Thread::sleep (SharedLockDeadline::retryIntervalMs);
            result = settings.saveIfNeeded();
        }
        if (result.failed())
            std::fprintf (stderr, "%s\n", result.getErrorMessage().toRawUTF8());
        return result.wasOk() ? 0 : 1;
    }
}

int main (int argc, char** argv)
{
    const auto arg = [argv] (int i) { return juce::String::fromUTF8 (argv[i]); };
    if (argc == 4 && arg (1) == "--hold")
        return hold (juce::File (arg (2)), arg (3).getIntValue());
    if (argc == 4)
        return save (juce::File (arg (1)), arg (2), arg (3));

    std::fputs ("usage: qv_settings_writer <settings file> <key> <value>\n"
                "       qv_settings_writer --hold <settings file> <seconds>\n", stderr);
    return 2;
}
