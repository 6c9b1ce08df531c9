#include "SafeFileWrite.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    std::atomic<int> simulatedFailures { 0 };
    std::atomic<SafeFileWrite::ScopedSeams*> activeSeams { nullptr };
}

SafeFileWrite::ScopedFailure::ScopedFailure()  { ++simulatedFailures; }
SafeFileWrite::ScopedFailure::~ScopedFailure() { --simulatedFailures; }

SafeFileWrite::ScopedSeams::ScopedSeams()  { activeSeams = this; }
SafeFileWrite::ScopedSeams::~ScopedSeams() { activeSeams = nullptr; }

namespace
{
    juce::String lastError() { return juce::String (std::strerror (errno)); }

    int syncDescriptor (int fd)
    {
        if (auto* seams = activeSeams.load(); seams != nullptr && seams->sync)
            return seams->sync (fd);
        for (;;)
            if (const auto result = ::fsync (fd); result == 0 || errno != EINTR)
                return result;
    }

    /** Syncs the folder's entries, so a rename in it survives a crash of the machine. Some file systems
        cannot sync a folder; the rename has happened either way. */
    void syncFolder (const juce::File& folder)
    {
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        syncDescriptor (fd);
        ::close (fd);
    }

    /** Where a write to target lands: the regular file a link leads to, so the link stays (a dotfiles
        set-up); else target itself, a dangling link or a link loop included. */
    juce::File landingPlace (const juce::File& target)
    {
        const auto* path = target.getFullPathName().toRawUTF8();
        struct stat info {};
        if (::lstat (path, &info) != 0 || ! S_ISLNK (info.st_mode) || ::stat (path, &info) != 0 || ! S_ISREG (info.st_mode))
            return target;

        std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (path, nullptr), &std::free);
        return resolved != nullptr ? juce::File (juce::String::fromUTF8 (resolved.get())) : target;
    }

    /** The permission bits of the regular file at target, or -1 when there is none. */
    int permissionsOf (const juce::File& target)
    {
        struct stat info {};
        if (::stat (target.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
            return -1;
        return (int) (info.st_mode & 0777);
    }

    juce::String temporaryName (juce::Random& random)
    {
        if (auto* seams = activeSeams.load(); seams != nullptr && seams->temporaryName)
            return seams->temporaryName();
        return ".qvtmp-" + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8);
    }

    /** Folders made for a write; a write that fails takes the ones it made (still empty) away again. */
    struct MadeFolders
    {
        juce::File folder, topmostMissing;
        bool keep = false;

        explicit MadeFolders (const juce::File& parent) : folder (parent)
        {
            for (auto f = parent; ! f.exists() && f != f.getParentDirectory(); f = f.getParentDirectory())
                topmostMissing = f;
        }

        ~MadeFolders()
        {
            if (keep || topmostMissing == juce::File())
                return;
            for (auto f = folder; f.isAChildOf (topmostMissing.getParentDirectory()); f = f.getParentDirectory())
                if (! f.deleteFile()) // removes only an empty folder
                    break;
        }
    };

    /** The temporary file beside the target: a short fixed pattern, so it fits wherever the target's
        own name fits however long that is, created exclusively, so two saves into one folder never
        share one. Removed again unless it was renamed into place. */
    struct TemporaryBeside
    {
        static constexpr int attempts = 16;
        juce::File file;
        int fd = -1;

        /** permissions: those of the file being replaced, or -1 for a new one. */
        TemporaryBeside (const juce::File& folder, int permissions)
        {
            juce::Random random; // seeded on its own: the shared one is not for threads
            for (int i = 0; i < attempts && fd < 0; ++i)
            {
                const auto candidate = folder.getChildFile (temporaryName (random));
                // The framework's own file streams create files with 0644; never more open than the
                // file being replaced, even before the bits are set exactly.
                fd = ::open (candidate.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                             permissions >= 0 ? (mode_t) permissions : (mode_t) 0644);
                if (fd >= 0)
                    file = candidate;
                else if (errno != EEXIST)
                    break;
            }

            // The umask may have taken bits the old file had. A file system without permission bits
            // refuses this, and has nothing to keep.
            if (fd >= 0 && permissions >= 0)
                ::fchmod (fd, (mode_t) permissions);
        }

        ~TemporaryBeside()
        {
            closeFile();
            if (file != juce::File())
                ::unlink (file.getFullPathName().toRawUTF8());
        }

        bool writeAll (const void* data, size_t numBytes)
        {
            auto* bytes = static_cast<const char*> (data);
            while (numBytes > 0)
            {
                const auto written = ::write (fd, bytes, numBytes);
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0)
                    return false;
                bytes += written;
                numBytes -= (size_t) written;
            }
            return true;
        }

        bool syncFile()
        {
            return syncDescriptor (fd) == 0;
        }

        bool closeFile()
        {
            const bool ok = fd < 0 || ::close (fd) == 0;
            fd = -1;
            return ok;
        }

        bool renameOnto (const juce::File& target)
        {
            // rename() replaces the target in one step; the framework's own move deletes the target first.
            if (std::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
                return false;
            file = juce::File();
            return true;
        }
    };

    juce::Result write (const juce::File& target, const void* data, size_t numBytes)
    {
        const auto failure = [&target] (const juce::String& what)
        {
            return juce::Result::fail ("cannot " + what + " \"" + target.getFullPathName() + "\": " + lastError());
        };

        TemporaryBeside temp (target.getParentDirectory(), permissionsOf (target));
        if (temp.fd < 0)
            return juce::Result::fail ("cannot write in \"" + target.getParentDirectory().getFullPathName()
                                       + "\": " + lastError());
        // Synced before the rename: else a crash of the machine can leave the new name on an empty file.
        if (! temp.writeAll (data, numBytes) || ! temp.syncFile() || ! temp.closeFile())
            return failure ("write");

        if (simulatedFailures.load() > 0)
            return juce::Result::fail ("cannot write \"" + target.getFullPathName() + "\" (simulated failure)");

        if (! temp.renameOnto (target))
            return failure ("replace");
        syncFolder (target.getParentDirectory());
        return juce::Result::ok();
    }
}

juce::Result SafeFileWrite::replaceWith (const juce::File& name, const void* data, size_t numBytes)
{
    const auto target = landingPlace (name);
    if (target == juce::File() || target.isDirectory())
        return juce::Result::fail ("\"" + target.getFullPathName() + "\" is not a file name");

    MadeFolders made (target.getParentDirectory());
    if (auto created = target.getParentDirectory().createDirectory(); created.failed())
        return juce::Result::fail ("cannot create the folder \"" + target.getParentDirectory().getFullPathName()
                                   + "\": " + created.getErrorMessage());

    auto result = write (target, data, numBytes);
    made.keep = result.wasOk();
    return result;
}

juce::Result SafeFileWrite::replaceWith (const juce::File& target, const juce::MemoryBlock& data)
{
    return replaceWith (target, data.getData(), data.getSize());
}

juce::Result SafeFileWrite::replaceWith (const juce::File& target, const juce::String& utf8Text)
{
    return replaceWith (target, utf8Text.toRawUTF8(), utf8Text.getNumBytesAsUTF8());
}
