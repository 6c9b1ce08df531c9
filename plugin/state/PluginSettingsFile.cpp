#include "PluginSettingsFile.h"
#include "plugin/files/BoundedFileRead.h"
#include "plugin/files/SafeFileWrite.h"
#include "plugin/files/ScopedFileLock.h"
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** True when nothing at all, not even a link, has the file's name. */
    bool nothingThere (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }

    /** True for a link that leads to nothing: its file has gone, or it leads back to itself. */
    bool isLinkToNothing (const juce::File& file)
    {
        const auto* path = file.getFullPathName().toRawUTF8();
        struct stat info {};
        if (::lstat (path, &info) != 0 || ! S_ISLNK (info.st_mode))
            return false;
        return ::stat (path, &info) != 0 && (errno == ENOENT || errno == ENOTDIR || errno == ELOOP);
    }

    /** Moves file to aside; one kept from before is replaced (a folder only when it is empty). True when
        file is out of the way, also when someone else moved it first. */
    bool moveFileAside (const juce::File& file, const juce::File& aside)
    {
        const auto* from = file.getFullPathName().toRawUTF8();
        const auto* to = aside.getFullPathName().toRawUTF8();
        if (std::rename (from, to) == 0 || errno == ENOENT)
            return true;

        // A file cannot replace a folder, nor a folder a file or a folder with something in it.
        if (errno != EISDIR && errno != ENOTDIR && errno != ENOTEMPTY && errno != EEXIST)
            return false;
        if (::unlink (to) != 0 && ::rmdir (to) != 0)
            return false;
        return std::rename (from, to) == 0 || errno == ENOENT;
    }
}

PluginSettingsFile::PluginSettingsFile (const juce::File& f, SharedLockDeadline& deadline)
    : file (f), lastSaveDeadline (deadline)
{
    auto found = readInto (held);
    if (found == Found::refused)
    {
        // Kept for the user rather than written over: it may still hold their settings. Looked at
        // again under the lock, as another instance may have just replaced it. While another writer
        // holds the lock it is left for now, never waited for: the first save, under the lock, moves
        // it aside when it is still refused then.
        const ScopedFileLock lock (lockFileFor (file));
        if (lock.isBusy())
            return;
        if (lock.isLocked())
            lastSaveDeadline.lockTaken();
        found = readInto (held);
        if (found == Found::refused)
        {
            mayWrite = moveAside();
            return;
        }
    }

    // A file that could not be read may still hold the user's settings, and the error may pass.
    mayWrite = found != Found::readError;
}

PluginSettingsFile::~PluginSettingsFile()
{
    save (IfLockBusy::waitThenSaveAnyway);
}

juce::File PluginSettingsFile::unreadableFileFor (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".unreadable");
}

juce::File PluginSettingsFile::lockFileFor (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".lock");
}

PluginSettingsFile::Found PluginSettingsFile::readInto (SettingsEntries& dest) const
{
    dest = {};
    // A link to nothing is left as it is, never moved aside: a save writes where it leads, when that
    // folder is there, or fails.
    if (nothingThere (file) || isLinkToNothing (file))
        return Found::nothing;

    juce::MemoryBlock bytes;
    auto failure = BoundedFileRead::Failure::none;
    if (BoundedFileRead::readFile (file, bytes, maxBytes, failure).failed())
        return failure == BoundedFileRead::Failure::readError ? Found::readError : Found::refused;

    if (SettingsEntries::parse (static_cast<const char*> (bytes.getData()), bytes.getSize(), dest).failed())
        return Found::refused;
    return Found::settings;
}

bool PluginSettingsFile::moveAside() const
{
    return moveFileAside (file, unreadableFileFor (file));
}

juce::String PluginSettingsFile::getValue (const juce::String& key, const juce::String& fallback) const
{
    const auto* value = held.find (key);
    return value != nullptr ? *value : fallback;
}

int PluginSettingsFile::getIntValue (const juce::String& key, int fallback) const
{
    const auto* value = held.find (key);
    return value != nullptr ? value->getIntValue() : fallback;
}

double PluginSettingsFile::getDoubleValue (const juce::String& key, double fallback) const
{
    const auto* value = held.find (key);
    return value != nullptr ? value->getDoubleValue() : fallback;
}

bool PluginSettingsFile::getBoolValue (const juce::String& key, bool fallback) const
{
    const auto* value = held.find (key);
    return value != nullptr ? value->getIntValue() != 0 : fallback;
}

void PluginSettingsFile::setValue (const juce::String& key, const juce::var& value)
{
    store (key, value.toString(), false);
}

void PluginSettingsFile::setChosenValue (const juce::String& key, const juce::var& value)
{
    store (key, value.toString(), true);
}

void PluginSettingsFile::store (const juce::String& key, const juce::String& value, bool chosen)
{
    if (key.isEmpty())
        return;

    ownKeys.addIfNotAlreadyThere (key);
    if (const auto* before = held.find (key); ! chosen && before != nullptr && *before == value)
        return;
    held.set (key, value);
    changedKeys.addIfNotAlreadyThere (key);
}

void PluginSettingsFile::forgetChanges()
{
    changedKeys.clear();
}

juce::Result PluginSettingsFile::saveIfNeeded()
{
    return save (IfLockBusy::keepForLater);
}

juce::Result PluginSettingsFile::save (IfLockBusy ifBusy)
{
    waitingForLock = false;
    if (changedKeys.isEmpty())
        return juce::Result::ok();
    if (! mayWrite)
        return juce::Result::fail ("\"" + file.getFullPathName() + "\" could not be read and is left as it is");

    // The lock file needs the folder. Without a lock file (a folder that is not writable, or something
    // else at its name) the save goes ahead unguarded, as saves did before there was one.
    file.getParentDirectory().createDirectory();
    ScopedFileLock lock (lockFileFor (file));
    if (lock.isBusy())
    {
        if (saveHooks.lockBusy)
            saveHooks.lockBusy();
        if (ifBusy == IfLockBusy::keepForLater)
        {
            waitingForLock = true;
            return juce::Result::fail ("another instance is saving \"" + file.getFullPathName() + "\"; the changes are kept for the next try");
        }
        // The instance ends: after a wait bounded for the whole process, its changes are merged and
        // written all the same, rather than lost with it.
        lastSaveDeadline.waitFor (lock);
    }
    if (lock.isLocked())
        lastSaveDeadline.lockTaken();

    SettingsEntries now;
    switch (readInto (now))
    {
        case Found::nothing:
        case Found::settings:
            break;
        case Found::readError:
            return juce::Result::fail ("\"" + file.getFullPathName() + "\" cannot be read to add this instance's changes");
        case Found::refused:
            if (! moveAside())
                return juce::Result::fail ("a file that could not be read is in the way of \"" + file.getFullPathName() + "\"");
            break;
    }

    for (const auto& key : ownKeys)
        if (changedKeys.contains (key) || now.find (key) == nullptr)
            now.set (key, *held.find (key));

    if (saveHooks.whileLocked)
        saveHooks.whileLocked();

    auto result = SafeFileWrite::replaceWith (file, now.toText (changedKeys));
    if (result.wasOk())
        changedKeys.clear();
    return result;
}
