// Another process sharing the settings file, for the settings tests: saves one key into the file as an
// instance of the plug-in saves it, printing "busy" when it finds another writer holding the file's
// lock, before it waits for it.
//
//   qv_settings_writer <settings file> <key> <value>
#include "plugin/state/PluginSettingsFile.h"
#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fputs ("usage: qv_settings_writer <settings file> <key> <value>\n", stderr);
        return 2;
    }

    PluginSettingsFile settings (juce::File (juce::String::fromUTF8 (argv[1])));
    settings.setSaveHooks ({ [] { std::fputs ("busy\n", stdout); std::fflush (stdout); }, {} });
    settings.setValue (juce::String::fromUTF8 (argv[2]), juce::String::fromUTF8 (argv[3]));
    const auto result = settings.saveIfNeeded();
    if (result.failed())
        std::fprintf (stderr, "%s\n", result.getErrorMessage().toRawUTF8());
    return result.wasOk() ? 0 : 1;
}
