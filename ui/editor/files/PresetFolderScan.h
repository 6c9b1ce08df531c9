#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** Folder scans for the preset menus, safe on any tree a user may point them at: only real folders and
    regular files are listed (the framework takes a socket for a folder), symbolic links are followed
    but never in a cycle, and depth and entry counts are capped so a huge or endless tree ends the scan
    early instead of stalling the editor. Message thread. */
namespace PresetFolderScan
{
    struct Limits
    {
        int maxDepth = 8;            // folder levels below the root
        int maxFolders = 2000;       // folders listed in all
        int maxEntries = 20000;      // directory entries looked at, per call
    };

    /** True for a folder or a link that leads to one; false for anything else (a file, a socket, a pipe,
        a device, a dangling link or a link loop). */
    bool isFolder (const juce::File& file);

    /** Every folder below root at any depth up to the limit (root itself excluded), hidden folders
        skipped, in scan order. A folder reached twice (through links) is listed once. */
    juce::Array<juce::File> findSubFolders (const juce::File& root, const Limits& limits = {});

    /** The regular files (or links to them) directly in folder that accept takes, hidden ones only
        when includeHidden, in scan order. */
    juce::Array<juce::File> findFiles (const juce::File& folder, const std::function<bool (const juce::File&)>& accept,
                                       bool includeHidden, const Limits& limits = {});

    /** Sorts by full path, ignoring letter case. */
    void sortByPathIgnoringCase (juce::Array<juce::File>& files);
}
