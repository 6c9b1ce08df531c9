// Every instance of the plug-in shares the settings file, in one process and across processes: a
// save writes only what its instance changed over what the file holds then, so no instance undoes
// another's change, and two saves at once both land; none waits for another's lock on the message
// thread. A save keeps a linked file linked and the file's permission bits, and a link that leads
// nowhere as it is.
#include "plugin/files/SharedLockDeadline.h"
#include "plugin/state/PluginSettingState.h"
#include "plugin/state/PluginSettingsFile.h"
#include "support/MessagePump.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

    /** Another process sharing the settings file (tests/helpers): saving one key into it, or holding
        its lock. */
    class HelperProcess
    {
    public:
        explicit HelperProcess (std::vector<std::string> args)
        {
            int in[2] {}, out[2] {};
            EXPECT_EQ (::pipe2 (in, O_CLOEXEC), 0);
            EXPECT_EQ (::pipe2 (out, O_CLOEXEC), 0);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, in[0], STDIN_FILENO);
            posix_spawn_file_actions_adddup2 (&actions, out[1], STDOUT_FILENO);

            args.insert (args.begin(), QV_SETTINGS_WRITER);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back (a.data());
            argv.push_back (nullptr);
            EXPECT_EQ (::posix_spawn (&pid, QV_SETTINGS_WRITER, &actions, nullptr, argv.data(), environ), 0);
            posix_spawn_file_actions_destroy (&actions);
            ::close (in[0]);
            ::close (out[1]);
            input = in[1];
            output = out[0];
        }

        ~HelperProcess() { finish(); }
        HelperProcess (const HelperProcess&) = delete;
        HelperProcess& operator= (const HelperProcess&) = delete;

        /** Waits until the process prints a line ("busy" when it found the lock held, "held" when it
            holds the lock); false when it ends without printing one. */
        bool printsALine()
        {
            for (char c = 0; ::read (output, &c, 1) == 1;)
                if (c == '\n')
                    return true;
            return false;
        }

        /** Ends its standard input (a holder then lets go of the lock) and waits for the process to
            end, so a lock it held is free when this returns; its exit code. */
        int finish()
        {
            if (input >= 0)
                ::close (std::exchange (input, -1));
            if (output >= 0)
            {
                char buffer[64];
                while (::read (output, buffer, sizeof (buffer)) > 0) {}
                ::close (std::exchange (output, -1));
            }
            if (pid > 0)
            {
                int status = 0;
                ::waitpid (std::exchange (pid, 0), &status, 0);
                exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            }
            return exitCode;
        }

    private:
        pid_t pid = 0;
        int input = -1, output = -1, exitCode = -1;
    };

    /** Another process holding the settings file's lock (as one stopped in a debugger would) until
        finish(), or for a minute at most. */
    struct LockHolder : HelperProcess
    {
        LockHolder() : HelperProcess ({ "--hold", pathOf (settingsFile()), std::to_string (qvtest::waitBoundMs / 1000) })
        {
            EXPECT_TRUE (printsALine());
        }
    };

    bool lockIsHeldElsewhere()
    {
        return ScopedFileLock (PluginSettingsFile::lockFileFor (settingsFile())).isBusy();
    }

    /** The file's bytes, read without moving anything aside. */
    juce::String bytesOfFile() { return settingsFile().loadFileAsString(); }

    /** A key's value as the framework's own reader sees the file (it never moves a file aside), or
        "(none)". */
    juce::String valueInFile (const juce::String& key)
    {
        return juce::PropertiesFile (settingsFile(), juce::PropertiesFile::Options()).getValue (key, "(none)");
    }

    double scaleInFile() { return valueInFile ("window_scalefactor").getDoubleValue(); }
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
// writing it: the second's save returns at once, keeping its change, and its next try writes it over
// the first one's.
TEST_F (SettingsSharing, ASaveThatFindsTheLockHeldKeepsItsChangeForTheNextTry)
{
    ASSERT_TRUE (settingsFile().replaceWithText (goodText));
    PluginSettingsFile first (settingsFile()), second (settingsFile());
    first.setValue ("window_scalefactor", 2.0);
    second.setValue ("presetLocation", "/second");

    int secondFoundItHeld = 0;
    second.setSaveHooks ({ [&secondFoundItHeld] { ++secondFoundItHeld; }, {} });
    first.setSaveHooks ({ {}, [&second]
    {
        EXPECT_TRUE (second.saveIfNeeded().failed());
        EXPECT_TRUE (second.isWaitingForLock());
    } });

    EXPECT_TRUE (first.saveIfNeeded().wasOk());
    EXPECT_EQ (secondFoundItHeld, 1);
    EXPECT_EQ (reading()->getValue ("presetLocation", {}), "/my/presets");

    EXPECT_TRUE (second.saveIfNeeded().wasOk());
    EXPECT_FALSE (second.isWaitingForLock());
    const auto after = reading();
    EXPECT_EQ (after->getDoubleValue ("window_scalefactor", 0.0), 2.0);
    EXPECT_EQ (after->getValue ("presetLocation", {}), "/second");
    EXPECT_EQ (after->getIntValue ("window_width", 0), 1500);
}

// The same with the second writer in another process, which tries again until its save lands.
TEST_F (SettingsSharing, TwoProcessesSavingAtOnceKeepBothChanges)
{
    ASSERT_TRUE (settingsFile().replaceWithText (goodText));
    PluginSettingsFile mine (settingsFile());
    mine.setValue ("window_scalefactor", 2.0);

    std::unique_ptr<HelperProcess> other;
    bool otherFoundItHeld = false;
    mine.setSaveHooks ({ {}, [&]
    {
        other = std::make_unique<HelperProcess> (std::vector<std::string> { pathOf (settingsFile()), "presetLocation", "/other/process" });
        otherFoundItHeld = other->printsALine();
    } });

    EXPECT_TRUE (mine.saveIfNeeded().wasOk());
    ASSERT_NE (other, nullptr);
    EXPECT_EQ (other->finish(), 0);
    EXPECT_TRUE (otherFoundItHeld);
    const auto after = reading();
    EXPECT_EQ (after->getDoubleValue ("window_scalefactor", 0.0), 2.0);
    EXPECT_EQ (after->getValue ("presetLocation", {}), "/other/process");
    EXPECT_EQ (after->getIntValue ("window_width", 0), 1500);
}

// Another process keeps the lock (stopped in a debugger, or stuck writing to a network home): neither
// creating an instance nor saving a change waits for it. The change stays in memory and lands on a
// tick after the lock is let go; a damaged file met meanwhile is left for that save to move aside.
TEST_F (SettingsSharing, AHeldLockNeverHoldsTheMessageThread)
{
    for (const bool damaged : { false, true })
    {
        SCOPED_TRACE (damaged ? "a damaged file" : "a good file");
        clear();
        ASSERT_TRUE (settingsFile().replaceWithText (damaged ? "<PROPERTIES>" : goodText));
        const auto before = bytesOfFile();

        LockHolder holder;
        PluginSettingState s;
        s.loadSettings();
        s.setWindowScale (2.0f);
        EXPECT_TRUE (lockIsHeldElsewhere());   // so nothing above waited for it to be let go
        EXPECT_EQ (bytesOfFile(), before);
        EXPECT_FALSE (PluginSettingsFile::unreadableFileFor (settingsFile()).exists());

        EXPECT_EQ (holder.finish(), 0);
        EXPECT_TRUE (qvtest::pumpUntil ([] { return scaleInFile() == 2.0; }));
        EXPECT_EQ (valueInFile ("presetLocation"), damaged ? PluginSettingState::getDefaultPresetFolder().getFullPathName()
                                                           : juce::String ("/my/presets"));
        EXPECT_EQ (PluginSettingsFile::unreadableFileFor (settingsFile()).loadFileAsString(), damaged ? before : juce::String());
    }
}

// An instance that ends while another process keeps the lock waits for it a bounded time (counted in
// InstancesEndingUnderAHeldLockShareOneWait), then saves all the same (reading the file again and
// merging): its change is in the file.
TEST_F (SettingsSharing, AnInstanceEndingUnderAHeldLockStillSaves)
{
    ASSERT_TRUE (settingsFile().replaceWithText (goodText));
    LockHolder holder;
    auto s = std::make_unique<PluginSettingState>();
    s->loadSettings();
    s->setWindowScale (2.0f);
    ASSERT_EQ (valueInFile ("window_scalefactor"), "(none)");

    const auto start = juce::Time::getMillisecondCounterHiRes();
    s.reset();
    const auto took = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_TRUE (lockIsHeldElsewhere());   // it ended while the lock was still held
    EXPECT_LT (took, 10000.0) << "a bound against waiting for ever, not a timing";
    EXPECT_EQ (scaleInFile(), 2.0);
    EXPECT_EQ (valueInFile ("presetLocation"), "/my/presets");
}

namespace
{
    /** A clock the test drives: a sleep moves it on at once and is counted, and may let the lock's other
        holder go once the clock reaches a time. */
    struct DrivenClock : SharedLockDeadline::Clock
    {
        double nowMs() override { return now; }
        void sleepMs (int ms) override
        {
            now += ms;
            slept += ms;
            if (letGo != nullptr && now >= letGoAt)
                std::exchange (letGo, nullptr)();
        }

        double now = 0.0;
        int slept = 0;
        double letGoAt = 0.0;
        std::function<void()> letGo;
    };
}

// The instances of one process that end while another writer keeps the lock share one wait: the first
// waits until the deadline, 1 s, trying every 10 ms, the ones after it try once, and each saves without the
// lock all the same. An instance ending more than the wait after the deadline passed (1.5 s, 5 s), or once
// a save has taken the lock again, waits with a deadline of its own, and ends as soon as the lock is let go.
TEST_F (SettingsSharing, InstancesEndingUnderAHeldLockShareOneWait)
{
    ASSERT_TRUE (settingsFile().replaceWithText (goodText));
    DrivenClock clock;
    SharedLockDeadline deadline (SharedLockDeadline::settingsWaitMs, clock);
    const auto instanceSetting = [&deadline] (const juce::String& key, const juce::var& value)
    {
        auto instance = std::make_unique<PluginSettingsFile> (settingsFile(), deadline);
        instance->setValue (key, value);
        return instance;
    };
    const auto waitedToEnd = [&clock] (std::unique_ptr<PluginSettingsFile>& instance)
    {
        const int before = clock.slept;
        instance.reset();
        return clock.slept - before;
    };
    const auto otherWriter = [] { return std::make_unique<ScopedFileLock> (PluginSettingsFile::lockFileFor (settingsFile())); };

    std::vector<std::unique_ptr<PluginSettingsFile>> session;
    for (int i = 0; i < 8; ++i)
        session.push_back (instanceSetting ("key" + juce::String (i), i));
    {
        const auto holder = otherWriter();
        ASSERT_TRUE (holder->isLocked());
        std::vector<int> waited;
        for (auto& instance : session)
            waited.push_back (waitedToEnd (instance));
        EXPECT_EQ (waited, (std::vector<int> { 1000, 0, 0, 0, 0, 0, 0, 0 }));
        EXPECT_TRUE (holder->isLocked());
    }
    const auto after = reading();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (after->getIntValue ("key" + juce::String (i), -1), i);
    EXPECT_EQ (after->getValue ("presetLocation", {}), "/my/presets");

    // Within the wait after the deadline passed, an instance ending is still one of the session: no wait.
    auto holder = otherWriter();
    auto late = instanceSetting ("late", 1);
    clock.now += SharedLockDeadline::settingsWaitMs;
    EXPECT_EQ (waitedToEnd (late), 0);

    // Half a wait later, more than the wait after the deadline passed, one ending waits a whole wait of
    // its own, then saves without the lock.
    clock.now += SharedLockDeadline::settingsWaitMs / 2;
    auto later = instanceSetting ("halfLater", 3);
    EXPECT_EQ (waitedToEnd (later), SharedLockDeadline::settingsWaitMs);
    EXPECT_EQ (reading()->getIntValue ("halfLater", 0), 3);

    // One ending 5 s later, while the lock is still held, waits on its own, up to a whole wait, and takes
    // the lock once it is let go.
    clock.now += 5000.0;
    clock.letGoAt = clock.now + 400.0;
    clock.letGo = [&holder] { holder.reset(); };
    later = instanceSetting ("later", 2);
    EXPECT_EQ (waitedToEnd (later), 400);
    EXPECT_EQ (reading()->getIntValue ("later", 0), 2);

    auto saver = instanceSetting ("window_scalefactor", 2.0);
    ASSERT_TRUE (saver->saveIfNeeded().wasOk());
    holder = otherWriter();
    clock.letGoAt = clock.now + 300.0;
    clock.letGo = [&holder] { holder.reset(); };
    auto next = instanceSetting ("resize_rightcorner", false);
    EXPECT_EQ (waitedToEnd (next), 300);
    EXPECT_FALSE (reading()->getBoolValue ("resize_rightcorner", true));
    EXPECT_EQ (reading()->getIntValue ("late", 0), 1);
}

// Where no lock can be taken at all (something other than a file at the lock file's name), a save goes
// ahead at once without it, as saves did before there was a lock; what is at that name stays.
TEST_F (SettingsSharing, WithNoLockToTakeASaveGoesAheadWithoutOne)
{
    const auto lockFile = PluginSettingsFile::lockFileFor (settingsFile());
    const struct { const char* what; std::function<void()> make; } cases[] = {
        { "a folder", [&] { ASSERT_TRUE (lockFile.createDirectory().wasOk()); } },
        { "a link", [&] { ASSERT_EQ (::symlink ("elsewhere", pathOf (lockFile).c_str()), 0); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clear();
        ASSERT_TRUE (settingsFile().replaceWithText (goodText));
        c.make();
        PluginSettingState s;
        s.loadSettings();
        s.setWindowScale (2.0f);
        EXPECT_EQ (scaleInFile(), 2.0);
        EXPECT_TRUE (lockFile.isDirectory() || lockFile.isSymbolicLink());
    }
}

// Instance A opens at scale 1, B saves 2, then A's user picks 1 (and the preset folder A holds): the
// file holds A's picks, though they equal what A read.
TEST_F (SettingsSharing, AChoiceMadeAgainIsSaved)
{
    const auto answering = [] (const juce::String& folder)
    {
        return [folder] (const juce::String&, const juce::File&, std::function<void (const juce::File&)> answer)
               { answer (juce::File (folder)); };
    };
    ASSERT_TRUE (settingsFile().replaceWithText (goodText));
    PluginSettingState a, b;
    a.loadSettings();
    b.loadSettings();
    ASSERT_EQ (a.getWindowScale(), 1.0f);
    b.setWindowScale (2.0f);
    b.setFolderChooser (answering ("/folder/from/b"));
    b.choosePresetFolder();

    a.setWindowScale (1.0f);
    a.setFolderChooser (answering ("/my/presets"));
    a.choosePresetFolder();
    EXPECT_EQ (scaleInFile(), 1.0);
    EXPECT_EQ (valueInFile ("presetLocation"), "/my/presets");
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

// A link that leads nowhere, at the settings file's name or its folder's (a dotfiles set-up whose
// target is missing, or a link loop), is left exactly as it is: never moved aside, never replaced, never
// removed by a save that fails. A save through a link to a file that has gone writes that file when its
// folder is there; else the save fails and the change waits in memory until the folder is there.
TEST_F (SettingsSharing, ALinkThatLeadsNowhereIsLeftAsItIs)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto dotfiles = home.getChildFile ("dotfiles");
    const auto folder = settingsFile().getParentDirectory();
    struct Case
    {
        const char* what;
        juce::File link;
        juce::File leadsTo;
        juce::File folderMadeLater;   // when set, the save fails until this folder is there
        bool lands;
    };
    const Case cases[] = {
        { "the settings folder a link to a folder not there", folder, dotfiles.getChildFile ("missing"), {}, false },
        { "the settings folder a link loop", folder, folder, {}, false },
        { "the file a link into a folder not there", settingsFile(), dotfiles.getChildFile ("gone/qv.ini"), dotfiles.getChildFile ("gone"), false },
        { "the file a link to a file that has gone", settingsFile(), dotfiles.getChildFile ("qv.ini"), {}, true },
        { "the file a link loop", settingsFile(), settingsFile(), {}, false },
    };
    const auto linkTarget = [] (const juce::File& f)
    {
        char target[4096] {};
        const auto length = ::readlink (pathOf (f).c_str(), target, sizeof (target) - 1);
        return length > 0 ? std::string (target, (size_t) length) : std::string();
    };
    const auto nothingAt = [] (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (pathOf (f).c_str(), &info) != 0;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clear();
        ASSERT_TRUE (dotfiles.createDirectory().wasOk());
        if (c.link == folder)
            ASSERT_TRUE (folder.deleteRecursively (false));
        ASSERT_EQ (::symlink (pathOf (c.leadsTo).c_str(), pathOf (c.link).c_str()), 0);

        {
            PluginSettingState s;
            s.loadSettings();
            EXPECT_EQ (s.getPresetFolder(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
            s.setWindowScale (2.0f);
            s.setResizeCorner (false);   // a second save after the first

            EXPECT_EQ (linkTarget (c.link), pathOf (c.leadsTo));
            EXPECT_TRUE (nothingAt (PluginSettingsFile::unreadableFileFor (settingsFile())));
            if (c.lands)
            {
                PluginSettingsFile written (c.leadsTo);
                EXPECT_EQ (written.getDoubleValue ("window_scalefactor", 0.0), 2.0);
                EXPECT_FALSE (written.getBoolValue ("resize_rightcorner", true));
            }
            else if (c.leadsTo != c.link)
                EXPECT_TRUE (nothingAt (c.leadsTo));

            if (c.folderMadeLater != juce::File())
            {
                ASSERT_TRUE (c.folderMadeLater.createDirectory().wasOk());
                s.saveSettings();
                PluginSettingsFile written (c.leadsTo);
                EXPECT_EQ (written.getDoubleValue ("window_scalefactor", 0.0), 2.0);
                EXPECT_FALSE (written.getBoolValue ("resize_rightcorner", true));
                EXPECT_EQ (linkTarget (c.link), pathOf (c.leadsTo));
            }
        }
        EXPECT_EQ (linkTarget (c.link), pathOf (c.leadsTo));   // the last save, as the instance ends
    }
    clear();
}
