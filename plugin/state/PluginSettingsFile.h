#pragma once

#include "SettingsEntries.h"
#include "plugin/files/SharedLockDeadline.h"
#include <functional>

/** The per-user settings file that every instance of the plug-in shares, in this process and in
    others: keys and string values in the framework's XML properties format (SettingsEntries).

    The file is read like every file from outside: only a regular file, never blocking on the open, at
    most maxBytes and maxKeys, parsed strictly (SafeXml). A missing file gives no keys. What lies at
    the file's name and is refused for what it is (too large, not XML, not a settings file, too many
    keys, a pipe, a folder) is moved aside to "<name>.unreadable", replacing one kept from before;
    when it cannot be moved aside it stays untouched and nothing is ever written over it. A file that
    cannot be read at all (a permission or input/output error) says nothing about its content: it is
    left as it is, and this instance starts with no keys and never writes the file.

    A link at the file's name that leads to nothing (its file has gone, or it leads back to itself) is
    neither read nor moved aside: it gives no keys, and a save writes the file it leads to when that
    file's folder is there, or fails and keeps the changes.

    A save changes only what this instance changed: under a lock that every writer of the file takes
    (ScopedFileLock, on "<name>.lock"), it reads the file as it is then, sets the keys this instance
    changed since it read the file or last saved, adds this instance's value of each key it set that
    the file lacks, and replaces the file in one rename (SafeFileWrite: a link stays a link, the file's
    permission bits stay). What it writes always reads back: SettingsEntries keeps it within the caps,
    this instance's changes first. Nothing waits for the lock while the instance lives: a save that
    finds another writer holding it keeps the changes for a later try (isWaitingForLock), and the
    constructor leaves a refused file for the first save to move aside. Only the last save, as the
    instance ends, waits for it, until a deadline that the instances of this process ending meanwhile
    share (SharedLockDeadline, 1 s), and then saves without it rather than lose the changes; so does every
    save when no lock can be taken at all (a folder or a link at the lock file's name, a folder that is
    not writable). A save without the lock can undo another writer's change, or have its own undone.
    Message thread. */
class PluginSettingsFile
{
public:
    static constexpr size_t maxBytes = SettingsEntries::maxBytes;
    static constexpr int maxKeys = SettingsEntries::maxKeys;

    /** Reads file, or moves it aside or leaves it alone (see above). The last save waits for another
        writer's lock until lastSaveDeadline. */
    explicit PluginSettingsFile (const juce::File& file,
                                 SharedLockDeadline& lastSaveDeadline = SharedLockDeadline::forSettings());
    /** Writes changes not yet written, waiting for another writer's lock until the shared deadline. */
    ~PluginSettingsFile();

    /** Where a file that was refused is kept. */
    static juce::File unreadableFileFor (const juce::File& file);
    /** The lock file beside the settings file. */
    static juce::File lockFileFor (const juce::File& file);

    /** The value held for key, or fallback when there is none. */
    juce::String getValue (const juce::String& key, const juce::String& fallback) const;
    int getIntValue (const juce::String& key, int fallback) const;
    double getDoubleValue (const juce::String& key, double fallback) const;
    bool getBoolValue (const juce::String& key, bool fallback) const;

    /** Sets key's value as text (as the framework's property sets do); a value that differs from the
        one held is this instance's change, which the next save writes. */
    void setValue (const juce::String& key, const juce::var& value);
    /** Sets key's value as one the user chose: this instance's change even when it equals the value
        held, as another instance may have saved another one since this one read the file. */
    void setChosenValue (const juce::String& key, const juce::var& value);
    /** The values held now count as the file's: later saves write only what is set differently after
        this (and what the file lacks). */
    void forgetChanges();
    int getNumKeys() const noexcept { return held.size(); }

    /** Writes this instance's changes when there are any (see above), never waiting for the lock.
        Fails, naming the reason, when another writer holds the lock, the write fails, the file could
        not be read for the merge, or a refused file could not be moved out of the way; the changes are
        then kept for the next save. */
    juce::Result saveIfNeeded();
    /** True when the last save found another writer holding the lock: the changes wait for a later
        save. */
    bool isWaitingForLock() const noexcept { return waitingForLock; }

    /** For tests: lockBusy is called when a save finds another writer holding the lock (before the
        last save's wait); whileLocked while a save holds the lock, after it read the file and before
        it writes. */
    struct SaveHooks
    {
        std::function<void()> lockBusy, whileLocked;
    };
    void setSaveHooks (SaveHooks hooks) { saveHooks = std::move (hooks); }

private:
    enum class Found { nothing, settings, refused, readError };
    Found readInto (SettingsEntries& dest) const;
    bool moveAside() const;
    void store (const juce::String& key, const juce::String& value, bool chosen);

    enum class IfLockBusy { keepForLater, waitThenSaveAnyway };
    juce::Result save (IfLockBusy ifBusy);

    const juce::File file;
    SharedLockDeadline& lastSaveDeadline;
    SettingsEntries held;
    juce::StringArray ownKeys, changedKeys;
    bool mayWrite = true, waitingForLock = false;
    SaveHooks saveHooks;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingsFile)
};
