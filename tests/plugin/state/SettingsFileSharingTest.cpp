// Every instance of the plug-in shares the settings file, in one process and across processes: a
// save writes only what its instance changed over what the file holds then, so no instance undoes
// another's change, and two saves at once both land. A save keeps a linked file linked and the file's
// permission bits.
#include "plugin/state/PluginSettingState.h"
#include "plugin/state/PluginSettingsFile.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <future>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
    juce::File settingsFile() { return PluginSettingState::getSettingsFile(); }
    std::string pathOf (const juce::File& f) { return f.getFullPathName().toStdString(); }

    const juce::String goodText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                 "  <VALUE name=\"presetLocation\" val=\"/my/presets\"/>\n"
                                 "  <VALUE name=\"window_width\" val=\"1500\"/>\n"
                                 "  <VALUE name=\"window_height\" val=\"900\"/>\n"
                                 "</PROPERTIES>\n");

    struct SettingsSharing : ::testing::Test
    {
        void SetUp() override    { clear(); }
        void TearDown() override { clear(); }

        static void clear()
        {
            const auto folder = settingsFile().getParentDirectory();
            folder.deleteRecursively (false);
            juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("dotfiles").deleteRecursively (false);
            ASSERT_TRUE (folder.createDirectory().wasOk());
        }

        /** The file as a new instance reads it. */
        static std::unique_ptr<PluginSettingsFile> reading()
        {
            return std::make_unique<PluginSettingsFile> (settingsFile());
        }
    };

    /** Another process saving one key into the settings file (tests/helpers). */
    class WriterProcess
    {
    public:
        WriterProcess (const juce::File& file, const juce::String& key, const juce::String& value)
        {
            int fds[2] {};
            EXPECT_EQ (::pipe2 (fds, O_CLOEXEC), 0);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);

            std::vector<std::string> args { QV_SETTINGS_WRITER, pathOf (file), key.toStdString(), value.toStdString() };
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back (a.data());
            argv.push_back (nullptr);
            EXPECT_EQ (::posix_spawn (&pid, QV_SETTINGS_WRITER, &actions, nullptr, argv.data(), environ), 0);
            posix_spawn_file_actions_destroy (&actions);
            ::close (fds[1]);
            output = fds[0];
        }

        ~WriterProcess() { finish(); }

        /** Waits until the process says it found the lock held (true) or ends without saying so. */
        bool waitsForTheLock()
        {
            char c = 0;
            return ::read (output, &c, 1) == 1;
        }

        /** Waits for the process to end; its exit code. */
        int finish()
        {
            if (output >= 0)
            {
                char buffer[64];
                while (::read (output, buffer, sizeof (buffer)) > 0) {}
                ::close (output);
                output = -1;
            }
            if (pid > 0)
            {
                int status = 0;
                ::waitpid (pid, &status, 0);
                pid = 0;
                exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            }
            return exitCode;
        }

    private:
        pid_t pid = 0;
        int output = -1, exitCode = -1;
    };
}

// Instance A opens, another instance picks a preset folder, then A saves a new window scale: the file
// holds both, whether it existed before the two opened or not.
TEST_F (SettingsSharing, AnInstanceNeverUndoesAnothersChange)
{
    for (const bool fileBefore : { false, true })
    {
        SCOPED_TRACE (fileBefore ? "file there before" : "no file before");
        clear();
        if (fileBefore)
            ASSERT_TRUE (settingsFile().replaceWithText (goodText));

        PluginSettingState a, b;
        a.loadSettings();
        b.loadSettings();
        b.setFolderChooser ([] (const juce::String&, const juce::File&, std::function<void (const juce::File&)> answer)
                            { answer (juce::File ("/folder/from/b")); });
        b.choosePresetFolder();
        a.setWindowScale (2.0f);
        b.setResizeCorner (false);

        PluginSettingState later;
        later.loadSettings();
        EXPECT_EQ (later.getPresetFolder(), "/folder/from/b");
        EXPECT_EQ (later.getWindowScale(), 2.0f);
        EXPECT_FALSE (later.isResizeCornerOn());
        EXPECT_EQ (later.getWindowSize().width, fileBefore ? 1500 : PluginSettingState::defaultWidth);
        EXPECT_EQ (reading()->getNumKeys(), 10);
    }
}

// Two instances save at once, the second while the first holds the lock between reading the file and
// writing it: the second waits for the lock, and then writes its change over the first one's.
TEST_F (SettingsSharing, ConcurrentSavesOfTwoInstancesKeepBothChanges)
{
    ASSERT_TRUE (settingsFile().replaceWithText (goodText));
    PluginSettingsFile first (settingsFile()), second (settingsFile());
    first.setValue ("window_scalefactor", 2.0);
    second.setValue ("presetLocation", "/second");

    std::promise<bool> secondWaited;
    second.setSaveHooks ({ [&secondWaited] { secondWaited.set_value (true); }, {} });
    std::thread secondSaving;
    bool waited = false;
    first.setSaveHooks ({ {}, [&]
    {
        secondSaving = std::thread ([&]
        {
            EXPECT_TRUE (second.saveIfNeeded().wasOk());
            try { secondWaited.set_value (false); } catch (const std::future_error&) {}
        });
        waited = secondWaited.get_future().get();
    } });

    EXPECT_TRUE (first.saveIfNeeded().wasOk());
    secondSaving.join();
    EXPECT_TRUE (waited);
    const auto after = reading();
    EXPECT_EQ (after->getDoubleValue ("window_scalefactor", 0.0), 2.0);
    EXPECT_EQ (after->getValue ("presetLocation", {}), "/second");
    EXPECT_EQ (after->getIntValue ("window_width", 0), 1500);
}

// The same with the second writer in another process.
TEST_F (SettingsSharing, TwoProcessesSavingAtOnceKeepBothChanges)
{
    ASSERT_TRUE (settingsFile().replaceWithText (goodText));
    PluginSettingsFile mine (settingsFile());
    mine.setValue ("window_scalefactor", 2.0);

    std::unique_ptr<WriterProcess> other;
    bool otherWaited = false;
    mine.setSaveHooks ({ {}, [&]
    {
        other = std::make_unique<WriterProcess> (settingsFile(), "presetLocation", "/other/process");
        otherWaited = other->waitsForTheLock();
    } });

    EXPECT_TRUE (mine.saveIfNeeded().wasOk());
    ASSERT_NE (other, nullptr);
    EXPECT_EQ (other->finish(), 0);
    EXPECT_TRUE (otherWaited);
    const auto after = reading();
    EXPECT_EQ (after->getDoubleValue ("window_scalefactor", 0.0), 2.0);
    EXPECT_EQ (after->getValue ("presetLocation", {}), "/other/process");
    EXPECT_EQ (after->getIntValue ("window_width", 0), 1500);
}

// A settings file linked from a dotfiles folder stays a link after a save, and the file it leads to
// takes the change; a file kept private stays private.
TEST_F (SettingsSharing, ASaveKeepsTheLinkAndThePermissionBits)
{
    const auto dotfiles = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("dotfiles");
    for (const bool linked : { true, false })
    {
        SCOPED_TRACE (linked ? "linked" : "in place");
        clear();
        ASSERT_TRUE (dotfiles.createDirectory().wasOk());
        const auto real = linked ? dotfiles.getChildFile ("qv.ini") : settingsFile();
        ASSERT_TRUE (real.replaceWithText (goodText));
        ASSERT_EQ (::chmod (pathOf (real).c_str(), 0600), 0);
        if (linked)
            ASSERT_EQ (::symlink (pathOf (real).c_str(), pathOf (settingsFile()).c_str()), 0);

        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.getPresetFolder(), "/my/presets");
        s.setWindowScale (2.0f);

        EXPECT_EQ (settingsFile().isSymbolicLink(), linked);
        struct stat info {};
        ASSERT_EQ (::stat (pathOf (real).c_str(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0600u);
        PluginSettingsFile after (real);
        EXPECT_EQ (after.getDoubleValue ("window_scalefactor", 0.0), 2.0);
        EXPECT_EQ (after.getValue ("presetLocation", {}), "/my/presets");
        EXPECT_EQ (dotfiles.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles)
                       + dotfiles.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"),
                   linked ? 1 : 0);
    }
}
