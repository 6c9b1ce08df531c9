/*
 * Exercises preset file handling on real files in throwaway folders: replacing content whole or
 * not at all, reading up to a byte cap, listing folder trees within limits, and passing a target
 * to the desktop's opener. Each test that touches the disk builds its own TempTree, fills it
 * through file(), and checks content, returned results and the number of files left over. Stream
 * reads use small in-memory streams whose reported length is wrong or unknown. Two hooks alter
 * behaviour for part of a test: ScopedFailure makes writes fail until its scope closes, and the
 * launcher set on ExternalOpener stays until it is reset. mkfifo and symlink tie the tests to
 * POSIX systems.
 */
#include <gtest/gtest.h>
#include "plugin/files/BoundedFileRead.h"
#include "ui/editor/files/ExternalOpener.h"
#include "ui/editor/files/PresetFolderScan.h"
#include "plugin/files/SafeFileWrite.h"
#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // A folder on disk that lives as long as the object. The holder only supplies an unused path,
    // which root turns into a directory, so holder must stay declared before root.
    struct TempTree
    {
        juce::TemporaryFile holder;
        juce::File root { holder.getFile() };
        TempTree()  { root.createDirectory(); }
        // False means links are deleted but not followed. Some trees here hold links back to their
        // own root, and one links to /dev-like special entries made on the spot, so removal must
        // act on the entries themselves.
        ~TempTree() { root.deleteRecursively (false); }

        // Makes the missing parent folders first, so "A/B/b.zip" works in an empty tree. Existing
        // content is replaced.
        juce::File file (const juce::String& relative, const juce::String& text = "x") const
        {
            auto f = root.getChildFile (relative);
            f.getParentDirectory().createDirectory();
            f.replaceWithText (text);
            return f;
        }

        /** Files directly in the root, hidden ones (a temporary file left behind) included. */
        int numberOfFiles() const
        {
            // The two counts don't overlap: the first leaves out dot files, the second matches
            // nothing else, so each file counts once.
            return root.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*")
                 + root.getNumberOfChildFiles (juce::File::findFiles, ".*");
        }
    };

    // Keeps the order of the input, so a caller comparing against a fixed list of several names
    // has to sort first.
    juce::StringArray relativeNames (const juce::Array<juce::File>& files, const juce::File& root)
    {
        juce::StringArray names;
        for (const auto& f : files)
            names.add (f.getRelativePathFrom (root));
        return names;
    }
}

TEST (SafeFileWrite, ReplacesContentAndLeavesNoTemporaryFile)
{
    TempTree tree;
    const auto target = tree.file ("sub/preset.zip", "old");

    ASSERT_TRUE (SafeFileWrite::replaceWith (target, juce::String ("new content")).wasOk());
    EXPECT_EQ (target.loadFileAsString(), "new content");
    // No flag excludes hidden files here, so a leftover temporary file beside the target would
    // raise the count to 2.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // Missing parent folders are made.
    const auto deep = tree.root.getChildFile ("a/b/c.zip");
    ASSERT_TRUE (SafeFileWrite::replaceWith (deep, juce::String ("deep")).wasOk());
    EXPECT_EQ (deep.loadFileAsString(), "deep");
}

TEST (SafeFileWrite, FailureKeepsTheOldFileByteForByte)
{
    TempTree tree;
    const auto target = tree.file ("keep.zip", "precious bytes");

    {
        // The braces matter: the forced failure ends with this object, so the later cases without
        // one fail because of what is on disk.
        SafeFileWrite::ScopedFailure failing;
        const auto result = SafeFileWrite::replaceWith (target, juce::String ("replacement"));
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains ("keep.zip"));
    }
    EXPECT_EQ (target.loadFileAsString(), "precious bytes");

    // Folders made for a failed write are taken away again.
    {
        SafeFileWrite::ScopedFailure failing;
        EXPECT_TRUE (SafeFileWrite::replaceWith (tree.root.getChildFile ("new/deeper/x.zip"), juce::String ("x")).failed());
    }
    EXPECT_FALSE (tree.root.getChildFile ("new").exists());
    // Only keep.zip is left directly in the root; a stray temporary file, hidden or not, would
    // make this 2.
    EXPECT_EQ (tree.numberOfFiles(), 1);

    // A folder in the way, or a parent that is a file, fails without touching anything.
    tree.root.getChildFile ("dir.zip").createDirectory();
    EXPECT_TRUE (SafeFileWrite::replaceWith (tree.root.getChildFile ("dir.zip"), juce::String ("x")).failed());
    EXPECT_TRUE (SafeFileWrite::replaceWith (target.getChildFile ("under-a-file.zip"), juce::String ("x")).failed());
    EXPECT_EQ (target.loadFileAsString(), "precious bytes");
}

// The temporary file's name fits wherever the target's does: names up to the file system's 255 bytes
// (in UTF-8) are written and replaced, and a failed write leaves nothing behind.
TEST (SafeFileWrite, NamesUpToTheLongestFitWithTheirTemporaryFile)
{
    TempTree tree;
    // One character, two bytes in UTF-8. The second name is 125 * 2 + 5 = 255 bytes but only 130
    // characters, so a length limit counted in characters would not notice it. The first is 251 +
    // 4 = 255 in both.
    const juce::String umlaut (juce::CharPointer_UTF8 ("\xc3\xbc"));
    for (const auto& name : { juce::String::repeatedString ("n", 251) + ".zip",
                              juce::String::repeatedString (umlaut, 125) + "x.zip" })
    {
        ASSERT_EQ (name.getNumBytesAsUTF8(), 255u);
        const auto target = tree.root.getChildFile (name);
        // The first pass creates the file and the second replaces it, so both paths run with the
        // longest name.
        for (const char* content : { "first", "second" })
        {
            ASSERT_TRUE (SafeFileWrite::replaceWith (target, juce::String (content)).wasOk()) << content;
            EXPECT_EQ (target.loadFileAsString(), content);
        }
        {
            SafeFileWrite::ScopedFailure failing;
            EXPECT_TRUE (SafeFileWrite::replaceWith (target, juce::String ("third")).failed());
        }
        EXPECT_EQ (target.loadFileAsString(), "second");
        EXPECT_EQ (tree.numberOfFiles(), 1);
        // The tree is shared by both names, so this one has to go for the next count of 1 to hold.
        target.deleteFile();
    }
}

// Writers into one folder at the same time each get a temporary file of their own: every write
// succeeds and the target ends as one writer's whole content.
TEST (SafeFileWrite, ConcurrentWritesNeverShareATemporaryFile)
{
    TempTree tree;
    const auto target = tree.root.getChildFile ("shared.zip");
    constexpr int writers = 4, writesEach = 25;
    std::vector<juce::MemoryBlock> contents;
    // Sizes differ by one byte per writer (262144, 262145 and so on) and so do the fill letters,
    // so a mixture or a truncated result equals none of the four buffers. The vector is complete
    // before the threads start, because they read it by reference.
    for (int w = 0; w < writers; ++w)
        contents.emplace_back ((size_t) 256 * 1024 + (size_t) w, true);
    for (int w = 0; w < writers; ++w)
        std::memset (contents[(size_t) w].getData(), 'a' + w, contents[(size_t) w].getSize());

    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    // The writer's index is captured by value, since the loop changes it while threads already
    // run.
    for (int w = 0; w < writers; ++w)
        threads.emplace_back ([&, w]
        {
            for (int i = 0; i < writesEach; ++i)
                if (SafeFileWrite::replaceWith (target, contents[(size_t) w]).failed())
                    ++failures;
        });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (failures.load(), 0);
    juce::MemoryBlock result;
    ASSERT_TRUE (target.loadFileAsData (result));
    // Which writer finishes last is not fixed, so a match with any one complete buffer passes.
    EXPECT_NE (std::find (contents.begin(), contents.end(), result), contents.end());
    EXPECT_EQ (tree.numberOfFiles(), 1);
}

TEST (BoundedFileRead, ReadsUpToTheCapAndRefusesMore)
{
    TempTree tree;
    juce::MemoryBlock data;

    struct Row { const char* name; int size; size_t cap; bool ok; };
    // The cap is inclusive: 16 bytes pass with a cap of 16 and 17 do not.
    for (const auto& row : { Row { "empty", 0, 16, true }, Row { "at-cap", 16, 16, true },
                             Row { "one-over", 17, 16, false }, Row { "far-over", 4096, 16, false } })
    {
        const auto f = tree.file (row.name, juce::String::repeatedString ("a", row.size));
        const auto result = BoundedFileRead::readFile (f, data, row.cap);
        EXPECT_EQ (result.wasOk(), row.ok) << row.name;
        // The block is reused across rows, so after "at-cap" has left 16 bytes in it, "one-over"
        // also proves that a refused read empties it.
        EXPECT_EQ (data.getSize(), row.ok ? (size_t) row.size : 0u) << row.name;
    }

    EXPECT_TRUE (BoundedFileRead::readFile (tree.root.getChildFile ("missing"), data).failed());
    EXPECT_TRUE (BoundedFileRead::readFile (tree.root, data).failed());
}

// Only regular files are read or listed: a pipe would block the open forever, a socket or a link
// loop cannot be read at all. Each is refused at once, naming what it is; a link to a file reads.
TEST (BoundedFileRead, OnlyRegularFilesAndLinksToThemAreReadOrListed)
{
    TempTree tree;
    const auto real = tree.file ("real.zip", "bytes");
    const auto link = tree.root.getChildFile ("link.zip");
    ASSERT_TRUE (real.createSymbolicLink (link, true));
    const auto pipe = tree.root.getChildFile ("pipe.zip");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto loop = tree.root.getChildFile ("loop.zip");
    // The link names itself as its target, so resolving it never reaches a file.
    ASSERT_EQ (::symlink (loop.getFullPathName().toRawUTF8(), loop.getFullPathName().toRawUTF8()), 0);
    const auto dangling = tree.root.getChildFile ("dangling.zip");
    ASSERT_EQ (::symlink ("nowhere", dangling.getFullPathName().toRawUTF8()), 0);

    // A null reason marks a file that must read; otherwise the error message must equal the text
    // exactly.
    const struct { juce::File file; const char* reason; } cases[] = {
        { real, nullptr }, { link, nullptr },
        { pipe, "it is not an ordinary file" }, { loop, "it is a link that leads back to itself" },
        { dangling, "the file is no longer there" }, { juce::File ("/dev/zero"), "it is not an ordinary file" },
        { tree.root, "it is a folder" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        juce::MemoryBlock data;
        const auto result = BoundedFileRead::readFile (c.file, data);
        EXPECT_EQ (BoundedFileRead::isRegularFile (c.file), c.reason == nullptr);
        if (c.reason == nullptr)
        {
            EXPECT_TRUE (result.wasOk());
            EXPECT_EQ (data.toString(), "bytes");
        }
        else
        {
            EXPECT_EQ (result.getErrorMessage(), c.reason);
        }
    }

    // Without a name test and with hidden files included, only the kind of entry can drop
    // something. The pipe, the loop and the dangling link all end in .zip and still must not
    // appear.
    auto listed = PresetFolderScan::findFiles (tree.root, nullptr, true);
    PresetFolderScan::sortByPathIgnoringCase (listed);
    EXPECT_EQ (relativeNames (listed, tree.root), juce::StringArray ({ "link.zip", "real.zip" }));
}

TEST (BoundedFileRead, StreamsAreReadToTheirEndWhateverLengthTheyState)
{
    // States 4 bytes, holds 10: all 10 are read, and the cap sees them.
    struct Understating : juce::MemoryInputStream
    {
        // False means the stream keeps no copy of the bytes, which is fine for a string literal.
        Understating() : juce::MemoryInputStream ("0123456789", 10, false) {}
        juce::int64 getTotalLength() override { return 4; }
    };
    juce::MemoryBlock data;
    Understating fits;
    ASSERT_TRUE (BoundedFileRead::readStream (fits, data, 10).wasOk());
    EXPECT_EQ (data.toString(), "0123456789");
    // A fresh stream is needed, as the first has been read to its end. Its stated 4 bytes would
    // fit the cap of 9; the 10 it holds do not.
    Understating tooLong;
    EXPECT_TRUE (BoundedFileRead::readStream (tooLong, data, 9).failed());
}

TEST (BoundedFileRead, EndlessStreamIsCutJustPastTheCap)
{
    // A stream that reports no length and never ends: reading stops at cap + 1 bytes.
    struct Endless : juce::InputStream
    {
        juce::int64 position = 0;
        juce::int64 getTotalLength() override { return -1; }
        bool isExhausted() override { return false; }
        // Fills every request completely, so position ends up as the exact number of bytes asked
        // for.
        int read (void* dest, int n) override { std::memset (dest, 0, (size_t) n); position += n; return n; }
        juce::int64 getPosition() override { return position; }
        bool setPosition (juce::int64) override { return false; }
    } endless;

    juce::MemoryBlock data;
    EXPECT_TRUE (BoundedFileRead::readStream (endless, data, 1000).failed());
    // The one byte past the cap is what tells a stream that is too long from one that ends exactly
    // at it.
    EXPECT_EQ (endless.position, 1000 + 1);
    EXPECT_EQ (data.getSize(), 0u);
}

TEST (PresetFolderScan, FindsNestedFoldersSkipsHiddenAndSurvivesLinkCycles)
{
    TempTree tree;
    tree.file ("A/a.zip");
    tree.file ("A/B/b.zip");
    tree.file ("C/c.zip");
    tree.file (".hidden/h.zip");
    tree.root.getChildFile ("Empty").createDirectory();
    // A link back to the root: followed once, never in a cycle.
    ASSERT_TRUE (tree.root.createSymbolicLink (tree.root.getChildFile ("A/loop"), true));
    // The object called on is the link's target and the argument is the link to create, so C/toA
    // points to A.
    ASSERT_TRUE (tree.root.getChildFile ("A").createSymbolicLink (tree.root.getChildFile ("C/toA"), true));

    auto folders = PresetFolderScan::findSubFolders (tree.root);
    PresetFolderScan::sortByPathIgnoringCase (folders);
    const auto names = relativeNames (folders, tree.root);
    EXPECT_TRUE (names.contains ("A"));
    EXPECT_TRUE (names.contains ("A/B"));
    EXPECT_TRUE (names.contains ("C"));
    EXPECT_TRUE (names.contains ("Empty"));
    EXPECT_FALSE (names.contains (".hidden"));
    // A and its link C/toA name one folder: listed once.
    EXPECT_EQ (names.size(), 4) << names.joinIntoString (", ").toStdString();
}

TEST (PresetFolderScan, HugeTreesAreCutAtTheLimits)
{
    TempTree tree;
    // Deep chain.
    auto deep = tree.root;
    for (int i = 0; i < 20; ++i)
        deep = deep.getChildFile ("d" + juce::String (i));
    // Creates the whole chain d0/d1/.../d19 in one call, parents included.
    deep.createDirectory();
    // Wide level.
    for (int i = 0; i < 300; ++i)
        tree.root.getChildFile ("w/" + juce::String (i)).createDirectory();

    PresetFolderScan::Limits limits;
    limits.maxDepth = 5;
    limits.maxFolders = 100;
    const auto folders = PresetFolderScan::findSubFolders (tree.root, limits);
    EXPECT_LE (folders.size(), 100);
    // Five levels mean at most four separators: d0/d1/d2/d3/d4 is the deepest path allowed.
    for (const auto& f : folders)
        EXPECT_LE (f.getRelativePathFrom (tree.root).retainCharacters ("/").length(), 4);

    // Far above the 321 folders in the tree, so the folder limit no longer cuts and the entry
    // limit has to keep the result within 50.
    limits.maxFolders = 100000;
    limits.maxEntries = 50;
    EXPECT_LE (PresetFolderScan::findSubFolders (tree.root, limits).size(), 50);
}

TEST (PresetFolderScan, FilesByTestWithHiddenOnRequest)
{
    TempTree tree;
    tree.file ("one.zip");
    tree.file ("two.ZIP");
    tree.file (".three.zip");
    tree.file ("four.txt");
    tree.root.getChildFile ("five.zip").createDirectory();

    // The comparison is case-sensitive, which is why two.ZIP is missing from both lists. The
    // folder five.zip would pass it, but only files are listed.
    const auto isZip = [] (const juce::File& f) { return f.getFileExtension() == ".zip"; };
    auto visible = PresetFolderScan::findFiles (tree.root, isZip, false);
    auto all = PresetFolderScan::findFiles (tree.root, isZip, true);
    PresetFolderScan::sortByPathIgnoringCase (all);
    EXPECT_EQ (relativeNames (visible, tree.root), juce::StringArray ("one.zip"));
    EXPECT_EQ (relativeNames (all, tree.root), juce::StringArray (".three.zip", "one.zip"));
}

TEST (ExternalOpener, HandsTheTargetOverAsOneArgumentWithoutAShell)
{
    juce::StringArray seen;
    // Records the arguments instead of starting a program, and reports success.
    ExternalOpener::setLauncher ([&] (const juce::StringArray& args) { seen = args; return true; });

    const juce::String hostile ("/tmp/$(touch x); rm -rf ~ `id` \"q\" 'p'");
    EXPECT_TRUE (ExternalOpener::open (hostile));
    EXPECT_EQ (seen, juce::StringArray ("xdg-open", hostile));
    EXPECT_FALSE (ExternalOpener::open ({}));

    // The launcher refers to the local array, so it must be cleared before the test returns. The
    // checks above are EXPECTs, which carry on after a failure and still reach this line.
    ExternalOpener::setLauncher ({});
}
