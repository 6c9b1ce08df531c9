/*
 * Checks how a preset state becomes a ZIP archive and is read back. The helpers supply a small
 * sample state, pick numbers out of the raw bytes and compress text on their own, so the builder
 * is measured against something other than its own reader. What it builds then goes through JUCE's
 * ZIP reader and PresetArchive::read, while archives put together entry by entry try the reader on
 * shapes the builder does not produce. The last test works on paths alone and covers how the
 * archive, entry and preset names follow from a file name.
 */
#include "PresetTestSupport.h"
#include "ui/editor/presets/PresetArchive.h"

namespace
{
    // One text attribute, one number and one child element: the child is what makes the
    // indentation visible in the entry's text.
    juce::XmlElement sampleState()
    {
        juce::XmlElement state ("QVTESSELFREE");
        state.setAttribute ("presetName", "Bright");
        state.setAttribute ("amp_vol", 0.25);
        state.createNewChildElement ("pte1")->setAttribute ("points", "0 1");
        return state;
    }

    juce::uint32 le32 (const juce::MemoryBlock& b, size_t at)
    {
        // Reading unsigned bytes one at a time gives the same result on any host byte order: 50 4b
        // 03 04 becomes 0x04034b50. Nothing checks the range, so four bytes must exist from the
        // offset on.
        const auto* p = static_cast<const juce::uint8*> (b.getData()) + at;
        return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
    }

    int le16 (const juce::MemoryBlock& b, size_t at)
    {
        const auto* p = static_cast<const juce::uint8*> (b.getData()) + at;
        return p[0] | (p[1] << 8);
    }

    // Level-1 deflate of data fed as the archive builder feeds it.
    juce::MemoryBlock deflatedInChunks (const juce::MemoryBlock& data)
    {
        juce::MemoryOutputStream out;
        {
            // Raw deflate has no zlib header, which is the form ZIP entries hold. The inner scope
            // ends the compressor before its output is taken.
            juce::GZIPCompressorOutputStream zip (out, 1, juce::GZIPCompressorOutputStream::windowBitsRaw);
            // The last piece may be short: 10000 bytes go in as 4096, 4096 and 1808.
            for (size_t at = 0; at < data.getSize(); at += 4096)
                zip.write (static_cast<const char*> (data.getData()) + at, juce::jmin ((size_t) 4096, data.getSize() - at));
            zip.flush();
        }
        return out.getMemoryBlock();
    }
}

TEST (PresetArchive, HoldsOneLevelOneEntryWithTheDeclarationAndTheIndentedState)
{
    const auto state = sampleState();
    // Months count from 0 in juce::Time, so 11 is December.
    const juce::Time stamp (2026, 11, 14, 1, 2, 4); // even seconds: the archive keeps two-second steps
    juce::MemoryBlock bytes;
    ASSERT_TRUE (PresetArchive::build (state, "Bright.qvpreset", stamp, bytes).wasOk());

    const auto text = PresetArchive::entryText (state);
    const auto textString = text.toString();
    // The expected bytes further down come from entryText itself, so the form of the text is
    // pinned here: the declaration, CRLF line ends and a two-space indent.
    EXPECT_TRUE (textString.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QVTESSELFREE "));
    EXPECT_TRUE (textString.contains ("\r\n  <pte1 points=\"0 1\"/>\r\n"));

    // Local header: deflate, the stated sizes, the name, then exactly the level-1 stream of the text.
    ASSERT_EQ (le32 (bytes, 0), 0x04034b50u);
    EXPECT_EQ (le16 (bytes, 8), 8);
    const auto compressed = deflatedInChunks (text);
    EXPECT_EQ (le32 (bytes, 18), compressed.getSize());
    EXPECT_EQ (le32 (bytes, 22), text.getSize());
    // "Bright" and ".qvpreset" make 6 + 9 = 15 characters.
    ASSERT_EQ (le16 (bytes, 26), 15);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()) + 30, 15), "Bright.qvpreset");
    // The data starts at 30 + 15 = 45, straight after the name, so this also shows that no extra
    // field lies between them.
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + 30 + 15, compressed.getSize()), compressed);

    // The stream does not copy the bytes and the ZipFile only refers to the stream, so the three
    // must be destroyed in reverse order, as they are here.
    juce::MemoryInputStream in (bytes, false);
    juce::ZipFile zip (in);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->fileTime, stamp);

    // Readers see the time stamp to two seconds, whatever the seconds.
    const struct { juce::Time stamp, seen; } times[] = {
        { { 2026, 11, 14, 1, 2, 45 }, { 2026, 11, 14, 1, 2, 44 } },
        { { 2026, 11, 14, 23, 59, 59 }, { 2026, 11, 14, 23, 59, 58 } },
        { { 2027, 0, 1, 0, 0, 1 }, { 2027, 0, 1, 0, 0, 0 } },
    };
    for (const auto& t : times)
    {
        juce::MemoryBlock stamped;
        ASSERT_TRUE (PresetArchive::build (state, "t.qvpreset", t.stamp, stamped).wasOk());
        juce::MemoryInputStream stampedIn (stamped, false);
        juce::ZipFile stampedZip (stampedIn);
        ASSERT_EQ (stampedZip.getNumEntries(), 1);
        // Comparing ISO text covers the date as well, so 23:59:59 must become 23:59:58 of the same
        // day, and a failure prints readable times.
        EXPECT_EQ (stampedZip.getEntry (0)->fileTime.toISO8601 (true), t.seen.toISO8601 (true));
    }

    std::unique_ptr<juce::XmlElement> read;
    ASSERT_TRUE (PresetArchive::read (bytes.getData(), bytes.getSize(), read).wasOk());
    ASSERT_NE (read, nullptr);
    // With false the order of attributes counts too, so the round trip must keep it.
    EXPECT_TRUE (read->isEquivalentTo (&state, false));
}

// Entry 0 is the preset whatever its plain name, however it is stored, and whatever follows it.
TEST (PresetArchive, ReadsEntryZeroOfAnyShapeOfArchive)
{
    const auto text = PresetArchive::entryText (sampleState());
    // Used as a second entry that cannot be parsed as a preset, so a reader that took it instead
    // of the first would fail.
    const auto garbage = qvtest::bytesOf ("not a preset");

    const struct { const char* what; std::vector<qvtest::RawEntry> entries; } cases[] = {
        { "another name", { { qvtest::bytesOf ("readme.txt"), qvtest::deflated (text, 9), 8, (juce::uint32) text.getSize() } } },
        { "stored", { { qvtest::bytesOf ("x.qvpreset"), text, 0, (juce::uint32) text.getSize() } } },
        { "second entry ignored", { { qvtest::bytesOf ("a.qvpreset"), qvtest::deflated (text, 1), 8, (juce::uint32) text.getSize() },
                                    { qvtest::bytesOf ("b.qvpreset"), garbage, 0, (juce::uint32) garbage.getSize() } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bytes = qvtest::zipOf (c.entries);
        std::unique_ptr<juce::XmlElement> read;
        const auto result = PresetArchive::read (bytes.getData(), bytes.getSize(), read);
        // An assertion, because the state is dereferenced on the next line.
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (read->getStringAttribute ("presetName"), "Bright");
    }
}

TEST (PresetArchive, SaveNamesFollowTheChosenName)
{
    const juce::File folder ("/tmp/presets");
    // Only a lower-case ".zip" is taken off, so "x.ZIP" counts as a plain name and gets a second
    // extension. ".qvpreset" is taken off in either case, but the entry keeps it as typed:
    // "x.QVPRESET" gives the archive "x.zip" with the entry "x.QVPRESET".
    const struct { const char* chosen; const char* archive; const char* entry; const char* name; } cases[] = {
        { "x", "x.zip", "x.qvpreset", "x" },
        { "x.zip", "x.zip", "x.qvpreset", "x" },
        { "x.qvpreset", "x.zip", "x.qvpreset", "x" },
        { "x.ZIP", "x.ZIP.zip", "x.ZIP.qvpreset", "x.ZIP" },
        { "x.QVPRESET", "x.zip", "x.QVPRESET", "x" },
        { "a.b", "a.b.zip", "a.b.qvpreset", "a.b" },
        { ".zip", ".zip", ".qvpreset", "" },   // stays in the chosen folder
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        const auto names = PresetArchive::namesForChosenFile (folder.getChildFile (c.chosen));
        EXPECT_EQ (names.archive, folder.getChildFile (c.archive));
        EXPECT_EQ (names.entryName, c.entry);
        EXPECT_EQ (names.presetName, c.name);
    }

    // Saving again into an archive keeps the names a save as gave it.
    const auto again = PresetArchive::namesForArchive (folder.getChildFile ("x.ZIP.zip"));
    EXPECT_EQ (again.archive, folder.getChildFile ("x.ZIP.zip"));
    // Only the last ".zip" goes, which leaves "x.ZIP", the same names as the "x.ZIP" row of the
    // table.
    EXPECT_EQ (again.entryName, "x.ZIP.qvpreset");
    EXPECT_EQ (again.presetName, "x.ZIP");
}
