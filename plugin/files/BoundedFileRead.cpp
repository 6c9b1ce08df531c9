#include "BoundedFileRead.h"
#include "RetryOnInterrupt.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr int chunkSize = 65536;
    std::atomic<int> simulatedError { 0 };
    std::atomic<BoundedFileRead::Step> simulatedAt { BoundedFileRead::Step::read };

    /** Whether the test seam fails this step of a file's read; errno is then its error. */
    bool simulatedFailureAt (BoundedFileRead::Step step) noexcept
    {
        const auto error = simulatedError.load();
        if (error == 0 || simulatedAt.load() != step)
            return false;
        errno = error;
        return true;
    }

    /** True when a failed stat or open says what lies at the name (nothing, or a link loop) rather than
        that it could not be looked at. */
    bool isAboutTheName (int error) noexcept
    {
        return error == ENOENT || error == ENOTDIR || error == ELOOP;
    }

    juce::Result sizeFailure (size_t maxBytes)
    {
        return juce::Result::fail ("it is larger than " + BoundedFileRead::sizeText (maxBytes));
    }

    juce::Result kindFailure (const struct stat& info)
    {
        if (S_ISDIR (info.st_mode))
            return juce::Result::fail ("it is a folder");
        return juce::Result::fail ("it is not an ordinary file");   // a pipe, socket or device
    }

    juce::Result readFailure()
    {
        return juce::Result::fail ("it cannot be read (" + juce::String (std::strerror (errno)) + ")");
    }

    // Reads through readSome (bytes read, 0 at the end, negative on an error) until the end or past
    // maxBytes, whichever comes first.
    template <typename ReadSome>
    juce::Result readChunks (ReadSome&& readSome, juce::MemoryBlock& dest, size_t maxBytes, BoundedFileRead::Failure& failure)
    {
        using Failure = BoundedFileRead::Failure;
        dest.reset();
        juce::MemoryOutputStream out;
        juce::HeapBlock<char> buffer (chunkSize);
        const auto limit = (juce::int64) maxBytes + 1;
        juce::int64 total = 0;

        while (total < limit)
        {
            const auto got = readSome (buffer.get(), (int) juce::jmin ((juce::int64) chunkSize, limit - total));
            if (got < 0)
            {
                failure = Failure::readError;
                return readFailure();
            }
            if (got == 0)
                break;
            out.write (buffer, (size_t) got);
            total += got;
        }

        if (total > (juce::int64) maxBytes)
        {
            failure = Failure::refused;
            return sizeFailure (maxBytes);
        }

        dest = out.getMemoryBlock();
        failure = Failure::none;
        return juce::Result::ok();
    }

    struct Descriptor
    {
        int fd;
        ~Descriptor() { if (fd >= 0) ::close (fd); }
    };
}

juce::String BoundedFileRead::sizeText (juce::uint64 bytes)
{
    constexpr juce::uint64 kib = 1024, mib = kib * kib;
    if (bytes >= mib && bytes % mib == 0)
        return juce::String (bytes / mib) + " MB";
    if (bytes >= kib && bytes % kib == 0)
        return juce::String (bytes / kib) + " KB";
    return juce::String (bytes) + " bytes";
}

bool BoundedFileRead::isRegularFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

juce::Result BoundedFileRead::readStream (juce::InputStream& in, juce::MemoryBlock& dest, size_t maxBytes)
{
    // Reads until the stream ends, whatever length it states: an inflating stream states the size its
    // header claims and may hold more.
    Failure failure;
    return readChunks ([&in] (char* buffer, int numBytes) { return (juce::int64) in.read (buffer, numBytes); },
                       dest, maxBytes, failure);
}

BoundedFileRead::ScopedReadFailure::ScopedReadFailure (int errorNumber, Step at)
{
    simulatedAt = at;
    simulatedError = errorNumber;
}

BoundedFileRead::ScopedReadFailure::~ScopedReadFailure() { simulatedError = 0; }

juce::Result BoundedFileRead::readFile (const juce::File& file, juce::MemoryBlock& dest, size_t maxBytes)
{
    Failure failure;
    return readFile (file, dest, maxBytes, failure);
}

juce::Result BoundedFileRead::readFile (const juce::File& file, juce::MemoryBlock& dest, size_t maxBytes, Failure& failure)
{
    dest.reset();
    const auto path = file.getFullPathName();
    failure = Failure::refused;

    struct stat info {};
    if (simulatedFailureAt (Step::stat) || ::stat (path.toRawUTF8(), &info) != 0)
    {
        if (isAboutTheName (errno))
            return juce::Result::fail (errno == ELOOP ? "it is a link that leads back to itself" : "the file is no longer there");
        failure = Failure::readError;
        return readFailure();
    }
    if (! S_ISREG (info.st_mode))
        return kindFailure (info);
    if ((juce::uint64) info.st_size > (juce::uint64) maxBytes)
        return sizeFailure (maxBytes);

    // Non-blocking, so a pipe put in the file's place after the check cannot hold the open; the
    // descriptor's own kind is checked again before a byte is read.
    Descriptor in { simulatedFailureAt (Step::open) ? -1 : ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    if (in.fd < 0)
    {
        if (! isAboutTheName (errno))
            failure = Failure::readError;
        return readFailure();
    }
    if (::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode))
        return kindFailure (info);

    return readChunks ([fd = in.fd] (char* buffer, int numBytes)
                       {
                           if (simulatedFailureAt (Step::read))
                               return (juce::int64) -1;
                           return (juce::int64) retryOnInterrupt ([&] { return ::read (fd, buffer, (size_t) numBytes); });
                       },
                       dest, maxBytes, failure);
}
