// Both built plug-ins read the settings file while the host creates them: a damaged file, a file
// packed with keys or a pipe at its name neither crashes nor holds the host, and is kept aside for the
// user.
#include "PluginHost.h"
#include "support/HostileXml.h"
#include "support/SettingsTexts.h"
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
    juce::File lockFile()  { return settingsFile().getSiblingFile ("QV-Tessel free.ini.lock"); }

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
        for (const auto& f : { settingsFile(), asideFile(), lockFile() })
            ::unlink (f.getFullPathName().toRawUTF8());
    }
}

TEST (HostSettingsFile, DamagedFileOrPipeNeitherCrashesNorHoldsTheHost)
{
    // Deep enough to overflow a recursive parser's stack, small enough to pass the size cap.
    const auto deep = "<PROPERTIES>" + qvtest::nested ("a", 100000) + "</PROPERTIES>";
    // Took seconds on the host's thread while each key was looked up among all before it.
    const auto packed = qvtest::settingsWithShortKeys (55000);

    for (const auto* path : { QV_VST3_BUNDLE, QV_VST2_PLUGIN })
    {
        for (const auto* kind : { "deep nesting", "55,000 keys", "pipe" })
        {
            SCOPED_TRACE (juce::String (path) + ": " + kind);
            const bool pipe = juce::String (kind) == "pipe";
            const auto& text = juce::String (kind) == "deep nesting" ? deep : packed;
            clear();
            ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
            if (pipe)
                ASSERT_EQ (::mkfifo (settingsFile().getFullPathName().toRawUTF8(), 0600), 0);
            else
                ASSERT_TRUE (settingsFile().replaceWithText (text));

            juce::String error;
            auto plugin = qvhost::loadPlugin (juce::File (path), 44100.0, 512, error);
            ASSERT_NE (plugin, nullptr) << error;
            EXPECT_TRUE (nothingAt (settingsFile()));
            if (pipe)
                EXPECT_TRUE (isPipe (asideFile()));
            else
                EXPECT_TRUE (asideFile().loadFileAsString().toStdString() == text);
            plugin.reset();
        }
    }
    clear();
}
