// The menu handler on its own: the main menu's rows, the preset-folder menu over real folder trees,
// preset-list ids, stepping and the popup options.
#include "MenuTestSupport.h"
#include "ui/editor/QvMainMenuHandler.h"
#include "ui/editor/files/ExternalOpener.h"
#include "ui/editor/files/PresetFolderScan.h"

using namespace menutest;

// Every row is compared with its label, id, tick and separators, so a moved separator or
// renumbered id fails here. The window tests answer their popups with these same numbers, so the
// ids and their meaning must change together.
TEST (MainMenuHandler, MainMenuRowsIdsSeparatorsAndTheCornerTick)
{
    QvMainMenuHandler handler;
    for (const bool corner : { false, true })
    {
        const auto menu = handler.buildMainMenu (corner);
        // The third argument of item is the tick, here the corner flag, and the second argument of
        // sub is the number of rows in the sub-menu. "Use Corner Resizer" is therefore the one row
        // that differs between the two passes.
        const std::vector<Row> expected {
            item ("Copy Preset to Clipboard", 100000015), item ("Paste From Clipboard", 100000016), sep(),
            item ("Initialize All Param Values", 100000003), sep(),
            item ("Set Preset Folder Location", 100000006), item ("Open Preset Folder", 100000007), sep(),
            item ("Use Corner Resizer", 100000018, corner), sub ("Resize", 16), sep(),
            item ("Reset Window Size", 100000014), sep(),
            item ("Visit QV-Sonics", 100000008), item ("Go to Manual Page", 100000009), item ("Bug Report", 100000010), sep(),
            item ("About", 100000013)
        };
        EXPECT_EQ (rowsOf (menu), expected) << "corner " << corner;

        const auto* resize = subMenuOf (menu, "Resize");
        ASSERT_NE (resize, nullptr);
        std::vector<Row> sizes;
        // Sixteen sizes in steps of 10 with consecutive ids: i = 5 gives "100%" with 100000024, i
        // = 15 gives "200%" with 100000034.
        for (int i = 0; i < 16; ++i)
            sizes.push_back (item (juce::String (50 + 10 * i) + "%", 100000019 + i));
        EXPECT_EQ (rowsOf (*resize), sizes);   // enabled, never ticked
    }
}

TEST (MainMenuHandler, LinksGoThroughTheShellFreeOpenerToTheMakersSite)
{
    QvMainMenuHandler handler;
    juce::StringArray seen;
    ExternalOpener::setLauncher ([&] (const juce::StringArray& args) { seen = args; return true; });

    juce::StringArray addresses;
    for (int i = 0; i < 3; ++i)
    {
        // Emptied before each link, so the size check below sees what this one call handed over.
        seen.clear();
        EXPECT_TRUE (handler.openLink (i));
        ASSERT_EQ (seen.size(), 2) << i;
        EXPECT_EQ (seen[0], "xdg-open");
        EXPECT_TRUE (seen[1].startsWith (juce::String (JucePlugin_ManufacturerWebsite) + "/")) << seen[1];
        EXPECT_EQ (seen[1], handler.getLinkButton (i).getURL().toString (false));
        EXPECT_FALSE (handler.getLinkButton (i).isShowing());
        // Duplicates are dropped here, so the count of three after the loop proves that no two
        // links share an address.
        addresses.addIfNotAlreadyThere (seen[1]);
    }
    EXPECT_EQ (addresses.size(), 3);   // site, manual and bug report differ

    seen.clear();
    // Index 3 is one past the last link: the call reports failure and the launcher is not reached.
    EXPECT_FALSE (handler.openLink (3));
    EXPECT_TRUE (seen.isEmpty());
    ExternalOpener::setLauncher ({});
}

namespace
{
    /** A preset folder with nested, hidden, empty and looping parts. */
    struct PresetTree : TempTree
    {
        // Each entry stands for one rule of the scan, so an entry that wrongly shows up or goes
        // missing in the menu points to the rule that broke.
        PresetTree()
        {
            file ("A/a2.zip");
            file ("A/.hiddenA.zip");       // hidden files count inside sub-folders
            file ("A/a3.ZIP");             // the extension test is exact
            file ("A/notes.txt");
            file ("A/B/b1.zip");
            file ("bee/bee1.zip");         // sorts between A/B and C only when case is ignored
            file ("C/c1.zip");
            file ("C/C2.zip");
            file (".hidden/h.zip");        // hidden folders are skipped
            folder ("Empty");
            folder ("dir.zip");            // a folder is no archive
            file ("z.zip");
            file ("Y.zip");
            file (".rootHidden.zip");      // hidden files at the root are skipped
            file ("upper.ZIP");
            EXPECT_TRUE (root.createSymbolicLink (root.getChildFile ("A/loop"), false));   // a loop back to the root
            // Sockets named like archives, at the root and in a sub-folder: neither a folder nor a file.
            for (const auto* name : { "x.zip", "A/x.zip" })
                sockets.push_back (std::make_unique<SocketFile> (root.getChildFile (name)));
        }

        // Held as members so that the sockets exist as long as the tree. Members of the derived
        // struct are destroyed before the TempTree base.
        std::vector<std::unique_ptr<SocketFile>> sockets;
    };
}

TEST (MainMenuHandler, PresetMenuListsFoldersSideBySideThenTheRootsArchives)
{
    PresetTree tree;
    QvMainMenuHandler handler;
    // An entry left from an earlier build would shift every id by one, so the build has to clear
    // the list first.
    handler.presetFileList.add ("stale");

    // The current preset differs from C/C2.zip in letter case only: still ticked.
    const auto menu = handler.buildPresetMenu (tree.root.getFullPathName(), tree.path ("c/c2.ZIP"));

    // Folders without archives stay as empty sub-menus, "dir.zip" among them. The loop link, the
    // sockets, the hidden root entries and upper.ZIP leave no row.
    const std::vector<Row> top { sub ("A", 2), sub ("B", 1), sub ("bee", 1), sub ("C", 2), sub ("dir.zip", 0),
                                 sub ("Empty", 0), item ("Y", 7), item ("z", 8) };
    EXPECT_EQ (rowsOf (menu), top);
    EXPECT_EQ (rowsOf (*subMenuOf (menu, "A")), (std::vector<Row> { item (".hiddenA", 1), item ("a2", 2) }));
    EXPECT_EQ (rowsOf (*subMenuOf (menu, "B")), (std::vector<Row> { item ("b1", 3) }));
    EXPECT_EQ (rowsOf (*subMenuOf (menu, "bee")), (std::vector<Row> { item ("bee1", 4) }));
    EXPECT_EQ (rowsOf (*subMenuOf (menu, "C")), (std::vector<Row> { item ("c1", 5), item ("C2", 6, true) }));

    const juce::StringArray expectedList { tree.path ("A/.hiddenA.zip"), tree.path ("A/a2.zip"), tree.path ("A/B/b1.zip"),
                                           tree.path ("bee/bee1.zip"), tree.path ("C/c1.zip"), tree.path ("C/C2.zip"),
                                           tree.path ("Y.zip"), tree.path ("z.zip") };
    EXPECT_EQ (lines (juce::StringArray (handler.presetFileList)), lines (expectedList));   // ids are index + 1, stale entry gone
    // The menu shows C2 with id 6 and its path stands at index 5; the lookup has to undo that
    // offset for every entry.
    for (int id = 1; id <= expectedList.size(); ++id)
        EXPECT_EQ (handler.getPresetFileForId (id), expectedList[id - 1]) << id;
}

TEST (MainMenuHandler, PresetMenuOfNoFolderIsEmpty)
{
    QvMainMenuHandler handler;
    TempTree tree;
    const auto plainFile = tree.file ("file.zip");
    // The relative texts must not be resolved against the working directory: "." always exists, so
    // resolving it would list whatever folder the tests run in.
    for (const juce::String folder : { juce::String(), tree.path ("missing"), plainFile.getFullPathName(),
                                       juce::String ("relative/folder"), juce::String (".") })
    {
        // Added again on each pass, so an empty list afterwards shows that this build cleared it,
        // even though it found no folder.
        handler.presetFileList.add ("stale");
        EXPECT_EQ (handler.buildPresetMenu (folder, {}).getNumItems(), 0) << folder;
        EXPECT_TRUE (handler.presetFileList.isEmpty()) << folder;
    }
}

TEST (MainMenuHandler, PresetScanStaysWithinItsCapsOnAHugeLinkedTree)
{
    TempTree tree, huge;
    tree.file ("mine/m.zip");
    // Wider than the folder cap, deeper than the depth cap, each folder with an archive.
    const PresetFolderScan::Limits limits;
    // 200 folders more than the cap allows, side by side, so the scan has to stop on the number of
    // folders and not on depth.
    for (int i = 0; i < limits.maxFolders + 200; ++i)
    {
        const auto folder = huge.folder ("w/" + juce::String (i));
        folder.getChildFile ("p.zip").create();
    }
    auto deep = juce::String ("d");
    // The path starts with one "d" and gains maxDepth + 4 more, which puts the archive maxDepth +
    // 5 folders down.
    for (int i = 0; i < limits.maxDepth + 4; ++i)
        deep << "/d";
    huge.file (deep + "/deep.zip");
    // The huge tree is reached through a link inside the preset folder, so the caps have to hold
    // behind links as well.
    ASSERT_TRUE (huge.root.createSymbolicLink (tree.root.getChildFile ("huge"), false));
    ASSERT_TRUE (tree.root.createSymbolicLink (tree.root.getChildFile ("mine/back"), false));

    QvMainMenuHandler handler;
    const auto menu = handler.buildPresetMenu (tree.root.getFullPathName(), {});

    EXPECT_LE (menu.getNumItems(), limits.maxFolders);
    EXPECT_LE (handler.presetFileList.size(), QvMainMenuHandler::maxPresetFiles);
    // More than 100 entries must remain: a scan that gave up with an empty list would satisfy the
    // upper bounds above.
    EXPECT_GT (handler.presetFileList.size(), 100);   // cut, not refused
    EXPECT_FALSE (handler.presetFileList.contains (huge.path (deep + "/deep.zip")));
    for (const auto& path : handler.presetFileList)
    {
        EXPECT_FALSE (path.contains ("/back/")) << path;   // the loop is not walked
        // Depth is counted as separators in the relative path: "mine/m.zip" has one. The one added
        // to maxDepth is the separator before the file name.
        EXPECT_LE (juce::File (path).getRelativePathFrom (tree.root).retainCharacters ("/").length(), limits.maxDepth + 1)
            << path;
    }
}

// The list is built once and then the disk changes beneath it, which shows that the lookup checks
// the file at the time of the call and does not rely on the scan.
TEST (MainMenuHandler, PresetFileForIdNeedsAnExistingFileInRange)
{
    TempTree tree;
    tree.file ("one.zip");
    tree.file ("two.zip");
    tree.file ("three.zip");
    QvMainMenuHandler handler;
    handler.buildPresetMenu (tree.root.getFullPathName(), {});
    ASSERT_EQ (handler.presetFileList.size(), 3);   // one, three, two

    EXPECT_EQ (handler.getPresetFileForId (1), tree.path ("one.zip"));
    // Below the range, the id 0 of a dismissed menu, one past the three entries, and an id that
    // belongs to the main menu.
    for (const int id : { -1, 0, 4, 100000003 })
        EXPECT_TRUE (handler.getPresetFileForId (id).isEmpty()) << id;

    // Gone, or a folder now: nothing to load.
    tree.root.getChildFile ("three.zip").deleteFile();
    tree.root.getChildFile ("two.zip").deleteFile();
    // A folder now stands under the listed name two.zip, so a check for mere existence would still
    // return the path of id 3.
    tree.folder ("two.zip");
    EXPECT_TRUE (handler.getPresetFileForId (2).isEmpty());
    EXPECT_TRUE (handler.getPresetFileForId (3).isEmpty());
    EXPECT_EQ (handler.getPresetFileForId (1), tree.path ("one.zip"));
}

// The result is a menu id, counted from 1. With three presets, p3 steps forward to 1 and p1 steps
// back to 3; a current path that is not found gives 1 in both directions, while no current path
// gives the two ends.
TEST (MainMenuHandler, SteppingTable)
{
    TempTree three, one, none;
    for (const auto* name : { "p1.zip", "p2.zip", "p3.zip" })
        three.file (name);
    one.file ("only.zip");

    struct Case { const TempTree* tree; juce::String current; int next, previous; const char* what; };
    const Case cases[] = {
        { &three, {},                        1, 3, "no current preset: first and last" },
        { &three, three.path ("p1.zip"),     2, 3, "first: wraps back" },
        { &three, three.path ("p2.zip"),     3, 1, "middle" },
        { &three, three.path ("p3.zip"),     1, 2, "last: wraps forward" },
        { &three, three.path ("P2.ZIP"),     1, 1, "case differs: not found, starts at the first" },
        { &three, three.path ("other.zip"),  1, 1, "not in the list" },
        { &one,   {},                        1, 1, "one preset: both directions" },
        { &one,   one.path ("only.zip"),     1, 1, "one preset, current" },
        { &none,  none.path ("gone.zip"),    0, 0, "empty folder" },
        { &none,  {},                        1, 0, "empty folder, no current: next names id 1, which is out of range" },
    };

    QvMainMenuHandler handler;
    for (const auto& c : cases)
    {
        const auto folder = c.tree->root.getFullPathName();
        EXPECT_EQ (handler.stepPresetIndex (true, c.current, folder), c.next) << c.what;
        EXPECT_EQ (handler.stepPresetIndex (false, c.current, folder), c.previous) << c.what;
    }

    // Stepping rebuilds the list: ids resolve against the folder as it is now.
    three.file ("p0.zip");
    // p0.zip sorts before p1.zip, so id 1, which named p1.zip in the table above, now names the
    // new file.
    EXPECT_EQ (handler.stepPresetIndex (true, {}, three.root.getFullPathName()), 1);
    EXPECT_EQ (handler.getPresetFileForId (1), three.path ("p0.zip"));
}

// The minimum width is a fifth of the parent's width: 950 gives 190 and 1235 gives 247. The row
// height follows the width too, but as a whole number worked out for each size: 22 at 950 and 45,
// not 44, at 1900.
TEST (MainMenuHandler, PopupOptionsFollowTheEditorWidth)
{
    juce::Component parent, button;
    parent.addAndMakeVisible (button);
    button.setBounds (30, 4, 50, 18);

    struct Case { int width, minWidth, itemHeight; };
    for (const auto c : { Case { 950, 190, 22 }, Case { 475, 95, 11 }, Case { 1235, 247, 29 }, Case { 1900, 380, 45 } })
    {
        parent.setSize (c.width, c.width / 2);
        // The column limit comes from the caller and passes through unchanged at every width.
        for (const int columns : { 16, 8 })
        {
            const auto options = QvMainMenuHandler::popupOptions (parent, &button, columns);
            EXPECT_EQ (options.getParentComponent(), &parent);
            EXPECT_EQ (options.getTargetComponent(), &button);
            EXPECT_EQ (options.getTargetScreenArea(), button.getScreenBounds());
            EXPECT_EQ (options.getMinimumWidth(), c.minWidth) << c.width;
            EXPECT_EQ (options.getStandardItemHeight(), c.itemHeight) << c.width;
            EXPECT_EQ (options.getMaximumNumColumns(), columns);
        }
    }
}
