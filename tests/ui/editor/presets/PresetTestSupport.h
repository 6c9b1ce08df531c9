/*
 * Test helpers that give a test a disposable folder on disk, build ZIP archives in memory and read
 * archives back. Text becomes bytes, is deflated, and is wrapped in ZIP headers; the resulting
 * block can be written into the scratch folder and the file opened again through JUCE's own ZIP
 * reader. Snapshots of the folder map relative paths to bytes, so a test can compare the state
 * before and after an operation. Apart from the folder itself, the helpers share no state.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <map>
#include <vector>

namespace qvtest
{
    /** A scratch folder, removed with everything in it. */
    struct ScratchFolder
    {
        // Must stay declared before root, whose initialiser takes its path from here. That path is
        // then used for a directory rather than a file.
        juce::TemporaryFile holder;
        juce::File root { holder.getFile() };
        ScratchFolder()  { root.createDirectory(); }
        // Runs before holder is destroyed, so the path is already cleared when holder does its own
        // cleanup. Passing false means symbolic links are not followed, so what they point to
        // outside the folder is left alone.
        ~ScratchFolder() { root.deleteRecursively (false); }

        juce::File write (const juce::String& name, const juce::MemoryBlock& bytes) const
        {
            auto f = root.getChildFile (name);
            // Lets name carry subfolders, such as "a/b.txt", without the caller creating them
            // first.
            f.getParentDirectory().createDirectory();
            f.replaceWithData (bytes.getData(), bytes.getSize());
            return f;
        }

        /** Every file below the root, hidden ones included, with its bytes. */
        std::map<juce::String, juce::MemoryBlock> snapshot() const
        {
            std::map<juce::String, juce::MemoryBlock> files;
            for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
            {
                juce::MemoryBlock bytes;
                // Directories are listed too, with an empty block, so a stray empty folder shows
                // up as a difference between snapshots.
                if (entry.getFile().existsAsFile())
                    entry.getFile().loadFileAsData (bytes);
                files[entry.getFile().getRelativePathFrom (root)] = bytes;
            }
            return files;
        }

        // Comes out in the map's sorted key order, not the order of the directory scan, and
        // includes folders.
        juce::StringArray names() const
        {
            juce::StringArray result;
            for (const auto& [name, bytes] : snapshot())
                result.add (name);
            return result;
        }
    };

    // Copies up to but not including the terminating null, so text with embedded nulls is cut at
    // the first one.
    inline juce::MemoryBlock bytesOf (const char* text)
    {
        return { text, std::strlen (text) };
    }

    // Produces a bare deflate stream without zlib or gzip framing, which is the form a ZIP entry
    // with method 8 holds.
    inline juce::MemoryBlock deflated (const juce::MemoryBlock& data, int level)
    {
        juce::MemoryOutputStream out;
        {
            juce::GZIPCompressorOutputStream zip (out, level, juce::GZIPCompressorOutputStream::windowBitsRaw);
            zip.write (data.getData(), data.getSize());
            zip.flush();
        }
        // Read only after the inner scope has ended the compressor, so the final compressed bytes
        // are in the block.
        return out.getMemoryBlock();
    }

    /** One entry of a hand-written archive: the name's bytes as they are, the stored (already
        compressed when method is 8) data and the uncompressed size the headers state. */
    struct RawEntry
    {
        juce::MemoryBlock name;
        juce::MemoryBlock data;
        int method;
        // Written to both headers as given and never compared with data, so it may disagree with
        // the real inflated size.
        juce::uint32 statedSize;
    };

    /** A ZIP archive written byte by byte, so the headers can say what no builder would write. */
    inline juce::MemoryBlock zipOf (const std::vector<RawEntry>& entries)
    {
        juce::MemoryOutputStream out;
        // Local and central headers share most of their layout, so one lambda writes both; the
        // central flag adds the extra fields, and offset is used only there.
        auto header = [&out] (const RawEntry& e, bool central, juce::uint32 offset)
        {
            out.writeInt (central ? 0x02014b50 : 0x04034b50);
            if (central)
                out.writeShort (20);                       // made by
            out.writeShort (20);                           // needed
            out.writeShort (0);                            // flags
            out.writeShort ((short) e.method);
            out.writeShort (0);                            // time
            // Packed as year since 1980, month and day: (0 << 9) | (1 << 5) | 1 = 0x21.
            out.writeShort (0x21);                         // date: 1980-01-01
            out.writeInt (0);                              // checksum (not checked by readers here)
            out.writeInt ((int) e.data.getSize());
            out.writeInt ((int) e.statedSize);
            out.writeShort ((short) e.name.getSize());
            out.writeShort (0);                            // extra
            if (central)
            {
                out.writeShort (0); out.writeShort (0);    // comment, disk
                out.writeShort (0); out.writeInt (0);      // attributes
                out.writeInt ((int) offset);
            }
            out.write (e.name.getData(), e.name.getSize());
        };

        std::vector<juce::uint32> offsets;
        for (const auto& e : entries)
        {
            // Taken before the local header is written, because the central directory must point
            // at that header. With a 10-byte name and 5 data bytes, the first entry takes 30 + 10
            // + 5 bytes, so the second offset is 45.
            offsets.push_back ((juce::uint32) out.getPosition());
            header (e, false, 0);
            out.write (e.data.getData(), e.data.getSize());
        }
        const auto directory = (juce::uint32) out.getPosition();
        for (size_t i = 0; i < entries.size(); ++i)
            header (entries[i], true, offsets[i]);
        // Captured before the end record, whose size field covers the central headers alone. With
        // no entries it equals directory, and the archive is just the 22-byte end record.
        const auto directoryEnd = (juce::uint32) out.getPosition();

        out.writeInt (0x06054b50);
        out.writeShort (0); out.writeShort (0);
        out.writeShort ((short) entries.size()); out.writeShort ((short) entries.size());
        out.writeInt ((int) (directoryEnd - directory));
        out.writeInt ((int) directory);
        out.writeShort (0);
        return out.getMemoryBlock();
    }

    /** A well-formed one-entry archive of text, deflated as a save does it. */
    inline juce::MemoryBlock zipOfText (const juce::MemoryBlock& text, const char* name = "x.qvpreset")
    {
        return zipOf ({ { bytesOf (name), deflated (text, 1), 8, (juce::uint32) text.getSize() } });
    }

    /** An archive file's entries: names and inflated content. */
    struct ArchiveContent
    {
        // The three lists run in parallel: the same index refers to the same entry in each.
        juce::StringArray names;
        std::vector<juce::String> texts;
        std::vector<juce::Time> times;
    };

    inline ArchiveContent contentOf (const juce::File& archive)
    {
        ArchiveContent content;
        juce::ZipFile zip (archive);
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            content.names.add (zip.getEntry (i)->filename);
            content.times.push_back (zip.getEntry (i)->fileTime);
            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            // An entry whose stream can't be opened still adds an empty string, which keeps the
            // lists aligned but looks the same as an empty entry.
            content.texts.push_back (in != nullptr ? in->readEntireStreamAsString() : juce::String());
        }
        return content;
    }
}
