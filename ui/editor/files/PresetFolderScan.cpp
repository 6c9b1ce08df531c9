/*
 * Lists the folders and files below a folder through capped directory scans. The folder scan goes
 * level by level and keeps a folder only when its resolved path is new; the file scan reads a
 * single folder. Both return scan order, so a caller that needs a stable order sorts afterwards.
 */
#include "PresetFolderScan.h"
#include "plugin/files/BoundedFileRead.h"
#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>

namespace
{
    // The identity of a folder for the visited set: different links to one folder resolve to the
    // same text. If resolving fails, the plain path stands in. Given a null buffer, realpath
    // allocates the result, hence the free once it is copied.
    juce::String canonicalPath (const juce::File& folder)
    {
        if (auto* resolved = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr))
        {
            const auto path = juce::String::fromUTF8 (resolved);
            ::free (resolved);
            return path;
        }
        return folder.getFullPathName();
    }

    // Breadth first, real folders before links within a level: a folder reachable both directly and
    // through a link is listed under its own path.
    struct FolderWalk
    {
        // Held by reference, so the caller's limits must outlive the walk.
        const PresetFolderScan::Limits& limits;
        juce::Array<juce::File> found;
        std::set<std::string> visited;
        // Runs on across all folders of one walk, so the entry cap covers the whole tree, not each
        // folder.
        int entriesSeen = 0;

        bool exhausted() const { return found.size() >= limits.maxFolders || entriesSeen >= limits.maxEntries; }

        juce::Array<juce::File> childFolders (const juce::File& folder)
        {
            juce::Array<juce::File> real, links;
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*",
                                                                    juce::File::findDirectories | juce::File::ignoreHiddenFiles))
            {
                if (++entriesSeen > limits.maxEntries)
                    break;
                if (PresetFolderScan::isFolder (entry.getFile()))
                    (entry.getFile().isSymbolicLink() ? links : real).add (entry.getFile());
            }
            real.addArray (links);
            return real;
        }

        void walk (const juce::File& root)
        {
            juce::Array<juce::File> level { root };
            // Each pass lists the children of one level: with maxDepth 1 only the root's direct
            // subfolders are found, with 2 their children as well.
            for (int depth = 0; depth < limits.maxDepth && ! level.isEmpty(); ++depth)
            {
                juce::Array<juce::File> next;
                for (const auto& folder : level)
                {
                    for (const auto& child : childFolders (folder))
                    {
                        if (exhausted())
                            return;
                        // A path already in the set is neither listed nor descended into, which is
                        // what stops a link to a parent folder from looping.
                        if (! visited.insert (canonicalPath (child).toStdString()).second)
                            continue;
                        found.add (child);
                        next.add (child);
                    }
                }
                level.swapWith (next);
            }
        }
    };
}

bool PresetFolderScan::isFolder (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
}

juce::Array<juce::File> PresetFolderScan::findSubFolders (const juce::File& root, const Limits& limits)
{
    if (! isFolder (root))
        return {};

    FolderWalk walk { limits, {}, {}, 0 };
    // The root must be marked before the walk, or a link leading back to it would be listed as a
    // subfolder.
    walk.visited.insert (canonicalPath (root).toStdString());
    walk.walk (root);
    return walk.found;
}

juce::Array<juce::File> PresetFolderScan::findFiles (const juce::File& folder,
                                                     const std::function<bool (const juce::File&)>& accept,
                                                     bool includeHidden, const Limits& limits)
{
    juce::Array<juce::File> files;
    if (! isFolder (folder))
        return files;

    const int flags = juce::File::findFiles | (includeHidden ? 0 : juce::File::ignoreHiddenFiles);
    int seen = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", flags))
    {
        // Counting before the test means a cap of 0 accepts nothing. Below, accept is asked before
        // the regular-file check, so a callback that counts its calls, as the preset menu's does,
        // also counts entries that are then refused.
        if (++seen > limits.maxEntries)
            break;
        // A pipe, socket or device would block the read that a pick or a step makes of it.
        if ((accept == nullptr || accept (entry.getFile())) && BoundedFileRead::isRegularFile (entry.getFile()))
            files.add (entry.getFile());
    }
    return files;
}

void PresetFolderScan::sortByPathIgnoringCase (juce::Array<juce::File>& files)
{
    struct Comparator
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        }
    } comparator;
    // The true keeps equal elements in their existing order, so paths differing only in letter
    // case stay in scan order.
    files.sort (comparator, true);
}
