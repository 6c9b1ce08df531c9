// What a replacing write promises beyond its content: a temporary name someone else holds is never
// written into, the new content is on disk before its name is, a link or the file's permission bits
// survive the write, and a failed write takes away only the folders it made.
#include "plugin/files/SafeFileWrite.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    struct Folder
    {
        juce::TemporaryFile holder;
        juce::File root { holder.getFile() };
        Folder()  { root.createDirectory(); }
        ~Folder() { root.deleteRecursively (false); }

        /** Every name in the folder, hidden ones included, sorted. */
        juce::StringArray names (const juce::File& folder) const
        {
            juce::StringArray result;
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
                result.add (entry.getFile().getFileName());
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*", juce::File::findFilesAndDirectories))
                result.add (entry.getFile().getFileName());
            result.sort (false);
            return result;
        }
    };

    std::string pathOf (const juce::File& f) { return f.getFullPathName().toStdString(); }

    /** Every name under root, hidden ones included, each link with what it leads to as written
        ("a", "a/b", "l -> t"); links are not followed. */
    std::vector<std::string> treeOf (const juce::File& root)
    {
        namespace fs = std::filesystem;
        std::vector<std::string> names;
        for (auto it = fs::recursive_directory_iterator (pathOf (root)); it != fs::recursive_directory_iterator(); ++it)
        {
            const auto name = it->path().lexically_relative (pathOf (root)).string();
            names.push_back (it->is_symlink() ? name + " -> " + fs::read_symlink (it->path()).string() : name);
        }
        std::sort (names.begin(), names.end());
        return names;
    }

    mode_t permissionsOf (const juce::File& f)
    {
        struct stat info {};
        EXPECT_EQ (::stat (pathOf (f).c_str(), &info), 0);
        return info.st_mode & 0777;
    }

    juce::File fileOfDescriptor (int fd)
    {
        char target[4096] {};
        const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), target, sizeof (target) - 1);
        return length > 0 ? juce::File (juce::String::fromUTF8 (target, (int) length)) : juce::File();
    }
}

// A temporary name already taken (by another writer, or by a file someone left) is passed over, never
// opened: that file keeps its content and the write goes on under the next name. When every name it
// tries is taken, the write fails and touches nothing.
TEST (SafeFileWrite, ATakenTemporaryNameIsNeverWrittenInto)
{
    const struct { const char* what; int takenNames; bool written; } cases[] = {
        { "the first name taken", 1, true },
        { "every name taken", 1000, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Folder folder;
        const auto target = folder.root.getChildFile ("preset.xml");
        const auto taken = folder.root.getChildFile (".qvtmp-taken");
        ASSERT_TRUE (target.replaceWithText ("old"));
        ASSERT_TRUE (taken.replaceWithText ("someone else's"));

        SafeFileWrite::ScopedSeams seams;
        int given = 0;
        seams.temporaryName = [&given, &c] { return ++given <= c.takenNames ? juce::String (".qvtmp-taken") : ".qvtmp-free" + juce::String (given); };

        EXPECT_EQ (SafeFileWrite::replaceWith (target, juce::String ("new")).wasOk(), c.written);
        EXPECT_EQ (taken.loadFileAsString(), "someone else's");
        EXPECT_EQ (target.loadFileAsString(), c.written ? "new" : "old");
        EXPECT_EQ (folder.names (folder.root), juce::StringArray ({ ".qvtmp-taken", "preset.xml" }));
    }
}

// The temporary file is synced while the target still holds the old content (before the rename), and
// the folder after the target holds the new one (after the rename). A sync that fails fails the write.
TEST (SafeFileWrite, SyncsTheFileBeforeTheRenameAndTheFolderAfter)
{
    Folder folder;
    const auto target = folder.root.getChildFile ("settings.ini");
    ASSERT_TRUE (target.replaceWithText ("old"));

    struct Sync { juce::File what; juce::String targetHeld, syncedHeld; };
    std::vector<Sync> syncs;
    bool failFileSync = false;

    SafeFileWrite::ScopedSeams seams;
    seams.sync = [&] (int fd)
    {
        const auto what = fileOfDescriptor (fd);
        syncs.push_back ({ what, target.loadFileAsString(), what.existsAsFile() ? what.loadFileAsString() : juce::String() });
        if (failFileSync && what.existsAsFile())
        {
            errno = EIO;
            return -1;
        }
        return ::fsync (fd);
    };

    ASSERT_TRUE (SafeFileWrite::replaceWith (target, juce::String ("new")).wasOk());
    ASSERT_EQ (syncs.size(), 2u);
    EXPECT_EQ (syncs[0].what.getParentDirectory(), folder.root);
    EXPECT_TRUE (syncs[0].what.getFileName().startsWith (".qvtmp-"));
    EXPECT_EQ (syncs[0].syncedHeld, "new");
    EXPECT_EQ (syncs[0].targetHeld, "old");
    EXPECT_EQ (syncs[1].what, folder.root);
    EXPECT_EQ (syncs[1].targetHeld, "new");

    syncs.clear();
    failFileSync = true;
    EXPECT_TRUE (SafeFileWrite::replaceWith (target, juce::String ("newer")).failed());
    EXPECT_EQ (syncs.size(), 1u);
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (folder.names (folder.root), juce::StringArray ({ "settings.ini" }));
}

// A link to a file elsewhere stays a link, and the file it leads to is replaced in its own folder (the
// only place a rename can replace it from), or made there when it has gone. A replaced file keeps its
// permission bits, whatever the umask.
TEST (SafeFileWrite, KeepsALinkAndThePermissionBits)
{
    struct Case { const char* what; mode_t before; bool link; bool dangling; };
    const Case cases[] = {
        { "a private file", 0600, false, false },
        { "a file open to the group", 0664, false, false },
        { "a link to a private file elsewhere", 0600, true, false },
        { "a dangling link", 0, true, true },
    };
    const auto oldMask = ::umask (022);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Folder folder;
        const auto elsewhere = folder.root.getChildFile ("dotfiles");
        const auto linkFolder = folder.root.getChildFile ("config");
        ASSERT_TRUE (elsewhere.createDirectory().wasOk());
        ASSERT_TRUE (linkFolder.createDirectory().wasOk());
        const auto real = (c.link ? elsewhere : linkFolder).getChildFile ("settings.ini");
        const auto target = linkFolder.getChildFile ("settings.ini");
        if (! c.dangling)
        {
            ASSERT_TRUE (real.replaceWithText ("old"));
            ASSERT_EQ (::chmod (pathOf (real).c_str(), c.before), 0);
        }
        if (c.link)
            ASSERT_EQ (::symlink (pathOf (real).c_str(), pathOf (target).c_str()), 0);

        ASSERT_TRUE (SafeFileWrite::replaceWith (target, juce::String ("new")).wasOk());
        EXPECT_EQ (target.loadFileAsString(), "new");
        EXPECT_EQ (target.isSymbolicLink(), c.link);
        EXPECT_EQ (permissionsOf (target), c.dangling ? (mode_t) 0644 : c.before);
        if (c.link)
        {
            EXPECT_EQ (real.loadFileAsString(), "new");
            EXPECT_EQ (folder.names (elsewhere), juce::StringArray ({ "settings.ini" }));
        }
        EXPECT_EQ (folder.names (linkFolder), juce::StringArray ({ "settings.ini" }));
    }
    ::umask (oldMask);
}

// A write that fails takes away only the folders its own mkdir made, never a link that lies on its
// way, whether the link leads nowhere (a drive that is not mounted), back to itself or somewhere real:
// every link stays, leading where it led.
TEST (SafeFileWrite, AFailedWriteRemovesOnlyTheFoldersItMade)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;   // name -> what it leads to, in the folder
        const char* target;
        bool failing = false;   // fails after writing its temporary file (else it cannot write at all)
        std::vector<const char*> mkdirs = {};
    };
    const Case cases[] = {
        { "the preset folder a link to a drive not mounted", { { "presets", "media/usbdrive/presets" } }, "presets/x.zip" },
        { "the preset folder a link loop", { { "presets", "presets" } }, "presets/x.zip" },
        { "a link one level up to a drive not mounted", { { "Drive", "media/usbdrive" } }, "Drive/sub/dir/x.zip" },
        { "a link one level up leading back to itself", { { "Drive", "Drive" } }, "Drive/sub/dir/x.zip" },
        { "the file a link into a folder that is not there", { { "x.zip", "gone/x.zip" } }, "x.zip" },
        { "the file a link loop", { { "x.zip", "x.zip" } }, "x.zip" },
        { "folders made under a link to a real folder", { { "Drive", "mounted" } }, "Drive/sub/dir/x.zip", true, { "mounted" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Folder folder;
        for (const auto* name : c.mkdirs)
            ASSERT_TRUE (folder.root.getChildFile (name).createDirectory().wasOk());
        for (const auto& [name, leadsTo] : c.links)
            ASSERT_EQ (::symlink (leadsTo, pathOf (folder.root.getChildFile (name)).c_str()), 0);
        const auto before = treeOf (folder.root);

        std::unique_ptr<SafeFileWrite::ScopedFailure> failing;
        if (c.failing)
            failing = std::make_unique<SafeFileWrite::ScopedFailure>();
        EXPECT_TRUE (SafeFileWrite::replaceWith (folder.root.getChildFile (c.target), juce::String ("new")).failed());
        EXPECT_EQ (treeOf (folder.root), before);
    }
}
