// Both built plug-ins read the settings file while the host creates them: a damaged file or a pipe
// at its name neither crashes nor holds the host, and is kept aside for the user.
#include "PluginHost.h"
#include "support/HostileXml.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("QV-Sonics").getChildFile ("QV-Tessel free.ini");
    }

    juce::File asideFile() { return settingsFile().getSiblingFile ("QV-Tessel free.ini.unreadable"); }

    bool nothingAt (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) != 0;
    }

    bool isPipe (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
    }

    void clear()
    {
        for (const auto& f : { settingsFile(), asideFile() })
            ::unlink (f.getFullPathName().toRawUTF8());
    }
}

TEST (HostSettingsFile, DamagedFileOrPipeNeitherCrashesNorHoldsTheHost)
{
    // Deep enough to overflow a recursive parser's stack, small enough to pass the size cap.
    const auto deep = "<PROPERTIES>" + qvtest::nested ("a", 100000) + "</PROPERTIES>";

    for (const auto* path : { QV_VST3_BUNDLE, QV_VST2_PLUGIN })
    {
        for (const bool pipe : { false, true })
        {
            SCOPED_TRACE (juce::String (path) + (pipe ? ": pipe" : ": deep nesting"));
            clear();
            ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
            if (pipe)
                ASSERT_EQ (::mkfifo (settingsFile().getFullPathName().toRawUTF8(), 0600), 0);
            else
                ASSERT_TRUE (settingsFile().replaceWithText (deep));

            juce::String error;
            auto plugin = qvhost::loadPlugin (juce::File (path), 44100.0, 512, error);
            ASSERT_NE (plugin, nullptr) << error;
            EXPECT_TRUE (nothingAt (settingsFile()));
            if (pipe)
                EXPECT_TRUE (isPipe (asideFile()));
            else
                EXPECT_EQ (asideFile().loadFileAsString().toStdString(), deep);
            plugin.reset();
        }
    }
    clear();
}
