#include "SafeFileWrite.h"
#include "RetryOnInterrupt.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <climits>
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
    juce::String errorText (int error) { return juce::String (std::strerror (error)); }
    juce::String lastError() { return errorText (errno); }

    int syncDescriptor (int fd)
    {
        if (auto* seams = activeSeams.load(); seams != nullptr && seams->sync)
            return seams->sync (fd);
        return retryOnInterrupt ([fd] { return ::fsync (fd); });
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

    std::string folderPartOf (const std::string& path)
    {
        const auto slash = path.rfind ('/');
        return slash == std::string::npos ? std::string (".") : slash == 0 ? std::string ("/") : path.substr (0, slash);
    }

    constexpr int maxLinksFollowed = 40;

    bool isLink (const std::string& path)
    {
        struct stat info {};
        return ::lstat (path.c_str(), &info) == 0 && S_ISLNK (info.st_mode);
    }

    /** Where a write to a name lands. */
    struct Landing
    {
        juce::File file;
        bool throughLink = false;
        juce::String failure;   // why there is nowhere to land, else empty
    };

    /** Where a write to name lands: name itself when no link lies at it. A link stays a link (a
        dotfiles set-up): the write lands on the name it leads to, through any chain of links, in the
        folder that name lies in, replacing the file there or, when its file has gone, making it anew.
        Never where a link leads back to itself, nor into a folder that is not there. The path is
        followed as the system follows it (a relative link from the link's own folder), not as text. */
    Landing landingPlace (const juce::File& name)
    {
        std::string path = name.getFullPathName().toStdString();
        if (! isLink (path))
            return { name, false, {} };

        // At most as many links as the system itself follows in one path.
        for (int hop = 0; isLink (path); ++hop)
        {
            if (hop == maxLinksFollowed)
                return { {}, true, "it is a link that leads back to itself" };
            char leadsTo[PATH_MAX];
            const auto length = ::readlink (path.c_str(), leadsTo, sizeof (leadsTo));
            if (length <= 0 || (size_t) length >= sizeof (leadsTo))
                return { {}, true, "its link cannot be read (" + lastError() + ")" };
            const std::string next (leadsTo, (size_t) length);
            path = next.front() == '/' ? next : folderPartOf (path) + "/" + next;
        }

        const auto fileName = path.substr (path.rfind ('/') + 1);
        std::unique_ptr<char, decltype (&std::free)> folder (::realpath (folderPartOf (path).c_str(), nullptr), &std::free);
        if (folder == nullptr)
        {
            const auto error = errno;
            return { {}, true, "it is a link into \"" + juce::String::fromUTF8 (folderPartOf (path).c_str())
                                  + "\", which cannot be reached (" + errorText (error) + ")" };
        }
        if (fileName.empty() || fileName == "." || fileName == "..")
            return { {}, true, "it is a link to a folder" };
        return { juce::File (juce::String::fromUTF8 (folder.get())).getChildFile (juce::String::fromUTF8 (fileName.c_str())), true, {} };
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

    /** True when nothing at all, not even a link, has the name. */
    bool nothingAt (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) != 0 && errno == ENOENT;
    }

    bool isFolder (const juce::File& f)
    {
        struct stat info {};
        return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
    }

    /** The folders a write makes for its file: only the names where nothing at all lies, and of those
        only the ones its own mkdir made. A write that fails takes exactly those away again, deepest
        first, while they are still empty; a folder someone else made meanwhile and anything that was
        there before (a folder, a link whether it leads anywhere or not) are never touched. */
    class MadeFolders
    {
    public:
        ~MadeFolders()
        {
            for (auto it = made.rbegin(); it != made.rend(); ++it)
                ::rmdir (it->getFullPathName().toRawUTF8());   // removes only an empty folder, never a link
        }

        /** Makes the missing folders down to folder, from the top. */
        juce::Result makeDownTo (const juce::File& folder)
        {
            std::vector<juce::File> missing;
            for (auto f = folder; nothingAt (f) && f != f.getParentDirectory(); f = f.getParentDirectory())
                missing.push_back (f);

            for (auto it = missing.rbegin(); it != missing.rend(); ++it)
            {
                if (::mkdir (it->getFullPathName().toRawUTF8(), 0777) == 0)
                {
                    made.push_back (*it);
                    continue;
                }
                const auto error = errno;
                if (error != EEXIST || ! isFolder (*it))   // else someone else made it meanwhile
                    return juce::Result::fail ("cannot create the folder \"" + folder.getFullPathName() + "\": " + errorText (error));
            }
            return juce::Result::ok();
        }

        /** The write succeeded: the folders stay. */
        void keep() { made.clear(); }

    private:
        std::vector<juce::File> made;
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
                const auto written = retryOnInterrupt ([&] { return ::write (fd, bytes, numBytes); });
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
    const auto landing = landingPlace (name);
    if (landing.failure.isNotEmpty())
        return juce::Result::fail ("cannot write \"" + name.getFullPathName() + "\": " + landing.failure);
    const auto& target = landing.file;
    if (target == juce::File() || target.isDirectory())
        return juce::Result::fail ("\"" + target.getFullPathName() + "\" is not a file name");

    // A link's folder is there already (it was found); folders are made only for a name of its own.
    MadeFolders made;
    if (! landing.throughLink)
        if (auto created = made.makeDownTo (target.getParentDirectory()); created.failed())
            return created;

    auto result = write (target, data, numBytes);
    if (result.wasOk())
        made.keep();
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
