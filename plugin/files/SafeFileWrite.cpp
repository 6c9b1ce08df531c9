#include "SafeFileWrite.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    std::atomic<int> simulatedFailures { 0 };
}

SafeFileWrite::ScopedFailure::ScopedFailure()  { ++simulatedFailures; }
SafeFileWrite::ScopedFailure::~ScopedFailure() { --simulatedFailures; }

namespace
{
    juce::String lastError() { return juce::String (std::strerror (errno)); }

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

        explicit TemporaryBeside (const juce::File& folder)
        {
            juce::Random random; // seeded on its own: the shared one is not for threads
            for (int i = 0; i < attempts && fd < 0; ++i)
            {
                const auto candidate = folder.getChildFile (".qvtmp-" + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8));
                // The framework's own file streams create files with these permissions.
                fd = ::open (candidate.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd >= 0)
                    file = candidate;
                else if (errno != EEXIST)
                    break;
            }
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

        TemporaryBeside temp (target.getParentDirectory());
        if (temp.fd < 0)
            return juce::Result::fail ("cannot write in \"" + target.getParentDirectory().getFullPathName()
                                       + "\": " + lastError());
        if (! temp.writeAll (data, numBytes))
            return failure ("write");
        if (! temp.closeFile())
            return failure ("write");

        if (simulatedFailures.load() > 0)
            return juce::Result::fail ("cannot write \"" + target.getFullPathName() + "\" (simulated failure)");

        if (! temp.renameOnto (target))
            return failure ("replace");
        return juce::Result::ok();
    }
}

juce::Result SafeFileWrite::replaceWith (const juce::File& target, const void* data, size_t numBytes)
{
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
