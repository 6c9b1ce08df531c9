// The settings file is read when every instance is created: whatever lies at its name, the instance
// is created with the defaults, a file it cannot read is kept aside for the user, and the next save
// writes a good file in the framework's properties format.
#include "plugin/PluginProcessor.h"
#include "plugin/files/BoundedFileRead.h"
#include "plugin/files/SafeFileWrite.h"
#include "plugin/state/PluginSettingsFile.h"
#include "support/HostileXml.h"
#include "support/SettingsTexts.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    juce::File settingsFile() { return PluginSettingState::getSettingsFile(); }
    juce::File asideFile() { return PluginSettingsFile::unreadableFileFor (settingsFile()); }

    std::string pathOf (const juce::File& f) { return f.getFullPathName().toStdString(); }

    /** What lies at a name: its kind and, by kind, its bytes, its entries or its link target. */
    struct Entry
    {
        mode_t kind = 0; // 0: nothing there
        std::string bytes;
        juce::StringArray entries;
        juce::String linkTarget;

        bool operator== (const Entry& other) const
        {
            return kind == other.kind && bytes == other.bytes && entries == other.entries && linkTarget == other.linkTarget;
        }
    };

    Entry entryAt (const juce::File& f)
    {
        Entry e;
        struct stat info {};
        if (::lstat (pathOf (f).c_str(), &info) != 0)
            return e;
        e.kind = info.st_mode & S_IFMT;
        if (S_ISREG (info.st_mode))
        {
            std::ifstream in (pathOf (f), std::ios::binary);
            e.bytes.assign (std::istreambuf_iterator<char> (in), {});
        }
        else if (S_ISDIR (info.st_mode))
            for (const auto& child : juce::RangedDirectoryIterator (f, false, "*", juce::File::findFilesAndDirectories))
                e.entries.add (child.getFile().getFileName());
        else if (S_ISLNK (info.st_mode))
            e.linkTarget = f.getLinkedTarget().getFullPathName();
        return e;
    }

    void removeAnything (const juce::File& f)
    {
        if (f.isDirectory() && ! f.isSymbolicLink())
            f.deleteRecursively();
        ::unlink (pathOf (f).c_str());
    }

    void writeBytes (const juce::File& f, const std::string& bytes)
    {
        // The framework's replaceWithData would delete the file for no bytes.
        ASSERT_TRUE (f.getParentDirectory().createDirectory().wasOk());
        std::ofstream out (pathOf (f), std::ios::binary | std::ios::trunc);
        out.write (bytes.data(), (std::streamsize) bytes.size());
        ASSERT_TRUE (out.good());
    }

    /** A file as the plug-in writes it, with a preset folder the user chose. */
    const std::string goodText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                 "  <VALUE name=\"presetLocation\" val=\"/my/presets\"/>\n"
                                 "  <VALUE name=\"window_width\" val=\"1500\"/>\n"
                                 "  <VALUE name=\"window_height\" val=\"900\"/>\n"
                                 "  <VALUE name=\"window_scalefactor\" val=\"1.5\"/>\n"
                                 "</PROPERTIES>\n";

    std::string replaced (std::string text, const std::string& from, const std::string& to)
    {
        const auto at = text.find (from);
        EXPECT_NE (at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace (at, from.size(), to);
    }

    /** goodText with more keys, of at most 32 KB each, that make the whole text size bytes long. */
    std::string paddedTo (size_t size)
    {
        const std::string tail = "</PROPERTIES>\n";
        std::string text = goodText.substr (0, goodText.rfind (tail));
        const auto key = [] (size_t index, size_t valueBytes)
        {
            return "  <VALUE name=\"pad" + std::to_string (index) + "\" val=\"" + std::string (valueBytes, 'p') + "\"/>\n";
        };
        constexpr size_t chunk = 32768, room = chunk + 64;
        size_t index = 0;
        for (; text.size() + tail.size() + room < size; ++index)
            text += key (index, chunk);
        const auto last = key (index, 0);
        text += key (index, size - tail.size() - text.size() - last.size());
        return text + tail;
    }

    /** goodText (ASCII) in UTF-16 or UTF-32 of either byte order, with its byte-order mark. */
    std::string encoded (int unitBytes, bool bigEndian)
    {
        const auto text = replaced (goodText, "UTF-8", unitBytes == 2 ? "UTF-16" : "UTF-32");
        std::string out;
        auto put = [&] (char32_t c)
        {
            for (int i = 0; i < unitBytes; ++i)
                out += (char) ((c >> (8 * (bigEndian ? unitBytes - 1 - i : i))) & 0xff);
        };
        put (0xfeff);
        for (const char c : text)
            put ((char32_t) (unsigned char) c);
        return out;
    }

    struct SettingsFile : ::testing::Test
    {
        void SetUp() override    { clear(); }
        void TearDown() override { clear(); }
        static void clear()      { removeAnything (settingsFile()); removeAnything (asideFile()); }
    };

    struct Case
    {
        std::string what;
        std::function<void (const juce::File&)> make;
    };

    Case fileCase (const std::string& what, const std::string& bytes)
    {
        return { what, [bytes] (const juce::File& f) { writeBytes (f, bytes); } };
    }

    std::vector<Case> unreadableCases()
    {
        std::vector<Case> cases;
        for (const auto& hostile : qvtest::hostileXmlCases())
            cases.push_back (fileCase (hostile.what, hostile.text));

        cases.push_back (fileCase ("100,000 nested elements within the cap",
                                   "<PROPERTIES>" + qvtest::nested ("a", 100000) + "</PROPERTIES>"));
        cases.push_back (fileCase ("one corrupted tag", replaced (goodText, "val=\"1500\"/>", "val=\"1500\">")));
        cases.push_back (fileCase ("truncated", goodText.substr (0, goodText.find ("window_height") + 5)));
        cases.push_back (fileCase ("empty", ""));
        cases.push_back (fileCase ("another root", replaced (replaced (goodText, "<PROPERTIES>", "<SETTINGS>"), "</PROPERTIES>", "</SETTINGS>")));
        cases.push_back (fileCase ("one byte above the cap", paddedTo (PluginSettingsFile::maxBytes + 1)));
        cases.push_back (fileCase ("50 MB", paddedTo (50u * 1000u * 1000u)));
        for (const int unit : { 2, 4 })
            for (const bool big : { false, true })
                cases.push_back (fileCase ("UTF-" + std::to_string (unit * 8) + (big ? "BE" : "LE") + " with a byte-order mark",
                                           encoded (unit, big)));

        cases.push_back ({ "a pipe", [] (const juce::File& f)
        {
            ASSERT_EQ (::mkfifo (pathOf (f).c_str(), 0600), 0);
        } });
        cases.push_back ({ "a socket", [] (const juce::File& f)
        {
            const int sock = ::socket (AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE (sock, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::strncpy (address.sun_path, pathOf (f).c_str(), sizeof (address.sun_path) - 1);
            EXPECT_EQ (::bind (sock, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
            ::close (sock); // the socket file stays
        } });
        cases.push_back ({ "a folder with a file in it", [] (const juce::File& f)
        {
            ASSERT_TRUE (f.createDirectory().wasOk());
            writeBytes (f.getChildFile ("inside"), goodText);
        } });
        return cases;
    }

    void expectDefaults (QvtesselAudioProcessor& p)
    {
        EXPECT_EQ (p.getPresetFolder(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
        EXPECT_EQ (p.getWindowSize().width, PluginSettingState::defaultWidth);
        EXPECT_EQ (p.getWindowSize().height, PluginSettingState::defaultHeight);
        EXPECT_EQ (p.getWindowScale(), 1.0f);
        EXPECT_TRUE (p.isResizeCornerOn());
    }

    /** Every name in the settings folder, hidden ones included. */
    std::vector<std::string> namesInSettingsFolder()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator (pathOf (settingsFile().getParentDirectory())))
            names.push_back (entry.path().filename().string());
        std::sort (names.begin(), names.end());
        return names;
    }

    /** The file as the framework's own reader sees it. */
    std::unique_ptr<juce::PropertiesFile> frameworkReading()
    {
        return std::make_unique<juce::PropertiesFile> (settingsFile(), juce::PropertiesFile::Options());
    }
}

// Each case through the processor's constructor, as a host creates the plug-in. A file kept aside
// from before is replaced each time.
TEST_F (SettingsFile, WhatCannotBeReadIsKeptAsideAndTheInstanceStartsFromTheDefaults)
{
    for (const auto& c : unreadableCases())
    {
        SCOPED_TRACE (c.what);
        clear();
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
        writeBytes (asideFile(), "kept from before");
        c.make (settingsFile());
        const auto before = entryAt (settingsFile());
        ASSERT_NE (before.kind, 0u);

        QvtesselAudioProcessor processor;
        expectDefaults (processor);
        EXPECT_EQ (entryAt (settingsFile()).kind, 0u);
        EXPECT_TRUE (entryAt (asideFile()) == before);

        // The next save writes a good file and leaves the kept one alone.
        processor.setWindowScale (1.25f);
        EXPECT_TRUE (BoundedFileRead::isRegularFile (settingsFile()));
        EXPECT_EQ (frameworkReading()->getDoubleValue ("window_scalefactor"), 1.25);
        EXPECT_EQ (frameworkReading()->getValue ("presetLocation"), PluginSettingState::getDefaultPresetFolder().getFullPathName());
        EXPECT_TRUE (entryAt (asideFile()) == before);
    }
}

// When the unreadable file cannot be moved aside (a folder with something in it is in the way), it is
// left as it is and nothing is written over it; an empty folder in the way is replaced.
TEST_F (SettingsFile, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    const auto corrupted = replaced (goodText, "val=\"1500\"/>", "val=\"1500\">");
    for (const bool folderHoldsSomething : { true, false })
    {
        SCOPED_TRACE (folderHoldsSomething);
        clear();
        writeBytes (settingsFile(), corrupted);
        ASSERT_TRUE (asideFile().createDirectory().wasOk());
        if (folderHoldsSomething)
            writeBytes (asideFile().getChildFile ("older"), "older");
        const auto file = entryAt (settingsFile()), aside = entryAt (asideFile());

        PluginSettingState settings;
        settings.loadSettings();
        EXPECT_EQ (settings.getPresetFolder(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
        settings.setWindowScale (2.0f);

        if (folderHoldsSomething)
        {
            EXPECT_TRUE (entryAt (settingsFile()) == file);
            EXPECT_TRUE (entryAt (asideFile()) == aside);
        }
        else
        {
            EXPECT_TRUE (entryAt (asideFile()) == file);
            EXPECT_EQ (frameworkReading()->getDoubleValue ("window_scalefactor"), 2.0);
        }
    }
}

// Files written by the framework's own properties file (as every earlier version wrote them) load,
// keys the plug-in does not know stay, and what the plug-in writes the framework reads back.
TEST_F (SettingsFile, KeepsTheFrameworksPropertiesFormatBothWays)
{
    const juce::String xmlLooking ("<tree a=\"1\"><leaf/></tree>");
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile old (settingsFile(), options);
        old.setValue ("presetLocation", "/old/presets & more");
        old.setValue ("presetLocation_pte", "/old/tables");
        old.setValue ("openglonoff", true);
        old.setValue ("window_width", 1300);
        old.setValue ("window_height", 800);
        old.setValue ("window_scalefactor", 0.75);
        old.setValue ("resize_rightcorner", false);
        old.setValue ("someone_elses_key", "kept");
        old.setValue ("xml_looking", xmlLooking); // the framework stores this one as a child element
        ASSERT_TRUE (old.save());
    }

    PluginSettingState settings;
    settings.loadSettings();
    EXPECT_EQ (settings.getPresetFolder(), "/old/presets & more");
    EXPECT_EQ (settings.pteFolder, "/old/tables");
    EXPECT_TRUE (settings.isRenderingSwitchOn());
    EXPECT_EQ (settings.getWindowSize().width, 1300);
    EXPECT_EQ (settings.getWindowSize().height, 800);
    EXPECT_EQ (settings.getWindowScale(), 0.75f);
    EXPECT_FALSE (settings.isResizeCornerOn());
    EXPECT_FALSE (asideFile().exists());

    settings.setWindowScale (1.5f);
    const auto reading = frameworkReading();
    EXPECT_EQ (reading->getValue ("presetLocation"), "/old/presets & more");
    EXPECT_EQ (reading->getDoubleValue ("window_scalefactor"), 1.5);
    EXPECT_EQ (reading->getValue ("someone_elses_key"), "kept");
    EXPECT_EQ (reading->getValue ("xml_looking"), xmlLooking);
}

TEST_F (SettingsFile, AFileUpToTheCapIsRead)
{
    writeBytes (settingsFile(), paddedTo (PluginSettingsFile::maxBytes));
    ASSERT_EQ ((size_t) settingsFile().getSize(), PluginSettingsFile::maxBytes);
    PluginSettingState settings;
    settings.loadSettings();
    EXPECT_EQ (settings.getPresetFolder(), "/my/presets");
    EXPECT_EQ (settings.getWindowScale(), 1.5f);
    EXPECT_FALSE (asideFile().exists());
}

// A save that fails leaves the file as it was and no temporary file beside it (only the lock file every
// save takes); the next save writes.
TEST_F (SettingsFile, SavesReplaceTheFileInOneStep)
{
    writeBytes (settingsFile(), goodText);
    PluginSettingState settings;
    settings.loadSettings();
    {
        SafeFileWrite::ScopedFailure failing;
        settings.setWindowScale (2.0f);
    }
    EXPECT_EQ (settingsFile().loadFileAsString().toStdString(), goodText);
    const std::vector<std::string> onlyTheFile { settingsFile().getFileName().toStdString(),
                                                 PluginSettingsFile::lockFileFor (settingsFile()).getFileName().toStdString() };
    EXPECT_EQ (namesInSettingsFolder(), onlyTheFile);

    settings.saveSettings();
    EXPECT_EQ (frameworkReading()->getDoubleValue ("window_scalefactor"), 2.0);
    EXPECT_EQ (namesInSettingsFolder(), onlyTheFile);
}

// The number of keys has a cap: a file over it is kept aside like any file refused, before a single
// key is stored, so even a file packed with keys up to the size cap costs no more than reading it.
TEST_F (SettingsFile, AFileWithMoreKeysThanTheCapIsKeptAside)
{
    const auto cap = PluginSettingsFile::maxKeys;
    const struct { const char* what; std::string text; bool read; } cases[] = {
        { "keys up to the cap, the file up to its size cap", qvtest::settingsWithKeys (cap, std::string (990, 'v')), true },
        { "one key over the cap", qvtest::settingsWithKeys (cap + 1, "v"), false },
        { "55,000 keys just under 1 MiB", qvtest::settingsWithShortKeys (55000), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clear();
        ASSERT_LE (c.text.size(), PluginSettingsFile::maxBytes);
        writeBytes (settingsFile(), c.text);

        PluginSettingsFile settings (settingsFile());
        EXPECT_EQ (settings.getNumKeys(), c.read ? cap : 0);
        EXPECT_EQ (settingsFile().existsAsFile(), c.read);
        EXPECT_EQ (asideFile().existsAsFile(), ! c.read);
        if (c.read)
            EXPECT_EQ (settings.getValue ("key" + juce::String (cap - 1), {}), juce::String (std::string (990, 'v')));
    }
}

// What a save writes always reads back, however much the file it merges into grows when written
// again: values whose characters the writer escapes, a file already at the key cap. This instance's
// change goes in first; other keys follow while they fit.
TEST_F (SettingsFile, ASaveNeverWritesAFileItsNextLoadRefuses)
{
    const auto umlauts = [] { std::string s; for (int i = 0; i < 1200; ++i) s += "\xc3\xbc"; return s; }();
    // The framework stores a value that looks like XML as a child element, which reads back as text.
    const auto longXmlValue = [] { std::string s = "<a>"; for (int i = 0; i < 20000; ++i) s += "<b/>"; return s + "</a>"; }();
    const struct { const char* what; int keys; std::string value; std::string more = {}; } cases[] = {
        { "values that grow sixfold when written", 1000, std::string (1000, '"') },
        { "non-ASCII values that grow threefold", 400, umlauts },
        { "as many keys as the cap", PluginSettingsFile::maxKeys, "v" },
        { "a value stored as XML, longer than a value may be", 1, "v", "<VALUE name=\"xml\">" + longXmlValue + "</VALUE>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clear();
        auto text = qvtest::settingsWithKeys (c.keys, c.value);
        text.insert (text.rfind ("</"), c.more);
        ASSERT_LE (text.size(), PluginSettingsFile::maxBytes);
        writeBytes (settingsFile(), text);

        PluginSettingState settings;
        settings.loadSettings();
        ASSERT_FALSE (asideFile().exists());
        settings.setWindowScale (1.5f);

        EXPECT_LE ((size_t) settingsFile().getSize(), PluginSettingsFile::maxBytes);
        PluginSettingsFile reread (settingsFile());
        EXPECT_FALSE (asideFile().exists());
        EXPECT_LE (reread.getNumKeys(), PluginSettingsFile::maxKeys);
        EXPECT_EQ (reread.getDoubleValue ("window_scalefactor", 0.0), 1.5);
        EXPECT_EQ (reread.getValue ("key0", {}), juce::String::fromUTF8 (c.value.data(), (int) c.value.size()));
    }
}

// A file that cannot be read (a permission or input/output error, made here through the read's test
// seam, as the tests may run as root) says nothing about its content: it is neither moved aside nor
// ever written over by the instance that met the error, which starts from the defaults. An instance
// that meets the error when it saves writes nothing then, and its change later. The error may come at
// any step of the read: the size check, the open (a file without read permission) or a read.
TEST_F (SettingsFile, AFileThatCannotBeReadIsLeftAlone)
{
    using Step = BoundedFileRead::Step;
    const struct { int error; Step at; const char* what; } cases[] = {
        { EIO, Step::read, "an input/output error while reading" },
        { EACCES, Step::read, "permission denied while reading" },
        { EACCES, Step::open, "permission denied at the open" },
        { EACCES, Step::stat, "permission denied at the size check" },
    };
    const auto inodeOf = [] (const juce::File& f)
    {
        struct stat info {};
        EXPECT_EQ (::stat (pathOf (f).c_str(), &info), 0);
        return info.st_ino;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clear();
        writeBytes (settingsFile(), goodText);
        const auto inode = inodeOf (settingsFile());

        std::unique_ptr<PluginSettingState> unlucky;
        {
            BoundedFileRead::ScopedReadFailure failing (c.error, c.at);
            unlucky = std::make_unique<PluginSettingState>();
            unlucky->loadSettings();
        }
        EXPECT_EQ (unlucky->getPresetFolder(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
        unlucky->setWindowScale (2.0f);
        unlucky.reset();
        // Not even written again with the same bytes: a replacing write gives the name a new file.
        EXPECT_EQ (settingsFile().loadFileAsString().toStdString(), goodText);
        EXPECT_EQ (inodeOf (settingsFile()), inode);
        EXPECT_FALSE (asideFile().exists());

        PluginSettingState saving;
        saving.loadSettings();
        EXPECT_EQ (saving.getPresetFolder(), "/my/presets");
        {
            BoundedFileRead::ScopedReadFailure failing (c.error, c.at);
            saving.setWindowScale (2.0f);
        }
        EXPECT_EQ (settingsFile().loadFileAsString().toStdString(), goodText);
        EXPECT_EQ (inodeOf (settingsFile()), inode);
        saving.saveSettings();
        EXPECT_EQ (frameworkReading()->getDoubleValue ("window_scalefactor"), 2.0);
        EXPECT_EQ (frameworkReading()->getValue ("presetLocation"), "/my/presets");
    }
}

// The same with a file the user cannot read (only where permissions stop reads).
TEST_F (SettingsFile, AFileWithoutReadPermissionIsLeftAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads a file whatever its permissions "
                        "(AFileThatCannotBeReadIsLeftAlone covers this through the open's test seam)";

    writeBytes (settingsFile(), goodText);
    ASSERT_EQ (::chmod (pathOf (settingsFile()).c_str(), 0), 0);
    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.getPresetFolder(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
        s.setWindowScale (2.0f);
    }
    ASSERT_EQ (::chmod (pathOf (settingsFile()).c_str(), 0600), 0);
    EXPECT_EQ (settingsFile().loadFileAsString().toStdString(), goodText);
    EXPECT_FALSE (asideFile().exists());
}
