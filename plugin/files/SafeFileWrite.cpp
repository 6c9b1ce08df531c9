#include "SafeFileWrite.h"
#include <atomic>
#include <cstdio>

namespace
{
    std::atomic<int> simulatedFailures { 0 };
}

SafeFileWrite::ScopedFailure::ScopedFailure()  { ++simulatedFailures; }
SafeFileWrite::ScopedFailure::~ScopedFailure() { --simulatedFailures; }

namespace
{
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

    juce::Result write (const juce::File& target, const void* data, size_t numBytes)
    {
        juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
        {
            juce::FileOutputStream out (temp.getFile());
            if (! out.openedOk())
                return juce::Result::fail ("cannot write in \"" + target.getParentDirectory().getFullPathName()
                                           + "\": " + out.getStatus().getErrorMessage());

            if (numBytes > 0 && ! out.write (data, numBytes))
                return juce::Result::fail ("cannot write \"" + target.getFullPathName() + "\"");
            out.flush();
            if (out.getStatus().failed())
                return juce::Result::fail ("cannot write \"" + target.getFullPathName() + "\": "
                                           + out.getStatus().getErrorMessage());
        }

        if (simulatedFailures.load() > 0)
            return juce::Result::fail ("cannot write \"" + target.getFullPathName() + "\" (simulated failure)");

        // rename() replaces the target in one step; the framework's own move deletes the target first.
        if (std::rename (temp.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            return juce::Result::fail ("cannot replace \"" + target.getFullPathName() + "\"");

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
