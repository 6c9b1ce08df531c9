/*
 * Converts a preset's state element to a one-entry ZIP in memory and back, and works out the names
 * a save uses. Writing goes from the element through entryText into build, which fills a memory
 * block and leaves storing it to the caller. Loading goes from readFile into read, which tests
 * sizes before and after inflating and only then parses. Failures come back as short clauses meant
 * to be set into a longer message.
 */
#include "PresetArchive.h"
#include "plugin/state/HostStateBlock.h"
#include "plugin/state/SafeXml.h"

namespace PresetArchive
{
namespace
{
    const juce::String presetExtension (".qvpreset");
    constexpr int compressionLevel = 1;

    // The result includes the dot: "Bass.v2.zip" gives ".zip", and a name without a dot gives an
    // empty string.
    juce::String extensionOf (const juce::String& fileName)
    {
        const int dot = fileName.lastIndexOfChar ('.');
        return dot >= 0 ? fileName.substring (dot) : juce::String();
    }

    juce::String withoutExtension (const juce::String& fileName)
    {
        const int dot = fileName.lastIndexOfChar ('.');
        return dot >= 0 ? fileName.substring (0, dot) : fileName;
    }

    juce::String capText() { return BoundedFileRead::sizeText (maxBytes); }
}

SaveNames namesForChosenFile (const juce::File& chosen)
{
    auto name = chosen.getFileName();
    // The comparison is case-sensitive. "Bass.zip" becomes "Bass", then "Bass.qvpreset", and is
    // saved as "Bass.zip"; "Bass.ZIP" keeps its ending and is saved as "Bass.ZIP.zip". A name like
    // "Bass.v2" keeps its dot part, because the preset extension is appended before the last
    // extension is cut off.
    if (extensionOf (name) == ".zip")
        name = name.dropLastCharacters (4);
    if (! extensionOf (name).equalsIgnoreCase (presetExtension))
        name += presetExtension;

    // Built from the name alone, so the archive always lands in the chosen folder.
    const auto base = withoutExtension (name);
    return { chosen.getParentDirectory().getChildFile (base + ".zip"), name, base };
}

SaveNames namesForArchive (const juce::File& archivePath)
{
    // Used only to derive names; no file is made at this path.
    const auto entry = archivePath.withFileExtension (presetExtension);
    return { archivePath.withFileExtension ("zip"), entry.getFileName(), entry.getFileNameWithoutExtension() };
}

juce::MemoryBlock entryText (const juce::XmlElement& state)
{
    juce::MemoryOutputStream out;
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    SafeXml::writeTo (state, out, format);
    return out.getMemoryBlock();
}

juce::Result build (const juce::XmlElement& state, const juce::String& entryName, juce::Time time,
                    juce::MemoryBlock& dest)
{
    dest.reset();
    juce::ZipFile::Builder builder;
    // The framework's builder writes the seconds field unhalved, where the format counts two-second
    // steps: handing it half the seconds makes readers see the real time (to two seconds).
    const juce::Time stamp (time.getYear(), time.getMonth(), time.getDayOfMonth(), time.getHours(),
                            time.getMinutes(), time.getSeconds() / 2);
    // The builder owns the stream and reads it later, in writeToStream. The stream must therefore
    // keep its own copy (true), as the block from entryText is gone after this statement.
    builder.addEntry (new juce::MemoryInputStream (entryText (state), true), compressionLevel, entryName, stamp);

    juce::MemoryOutputStream out (dest, false);
    if (! builder.writeToStream (out, nullptr))
    {
        out.flush();
        dest.reset();
        return juce::Result::fail ("the archive could not be built");
    }
    // The stream grows its block in larger steps than it writes; flushing trims dest to the
    // archive's real length.
    out.flush();
    return juce::Result::ok();
}

juce::Result read (const void* data, size_t numBytes, std::unique_ptr<juce::XmlElement>& state)
{
    // Cleared first, so each early return below leaves the caller with null and not an earlier
    // preset.
    state.reset();
    if (numBytes > maxBytes)
        return juce::Result::fail ("it is larger than " + capText());

    // Reads the caller's bytes in place without copying, so data must stay valid until this
    // function returns.
    juce::MemoryInputStream in (data, numBytes, false);
    juce::ZipFile zip (in);
    // Bytes that are no ZIP, or a ZIP without entries, give null here.
    const auto* entry = zip.getEntry (0);
    if (entry == nullptr)
        return juce::Result::fail ("it is not a preset file");
    // This is only the size the archive states, tested to refuse early before inflating; the real
    // length is capped and compared below.
    if (entry->uncompressedSize > (juce::int64) maxBytes)
        return juce::Result::fail ("it unpacks to more than " + capText());

    juce::MemoryBlock text;
    {
        std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (0));
        if (stream == nullptr)
            return juce::Result::fail ("it is damaged");

        if (BoundedFileRead::readStream (*stream, text, maxBytes).failed())
            return juce::Result::fail ("it unpacks to more than " + capText());
    }

    // Fewer or more bytes than its header states: cut short or altered.
    if ((juce::int64) text.getSize() != entry->uncompressedSize)
        return juce::Result::fail ("it is damaged");

    // The cast to int relies on the cap: text matches a stated size of at most maxBytes, so
    // maxBytes must stay within the range of int.
    state = HostStateBlock::parseUtf8 (static_cast<const char*> (text.getData()), (int) text.getSize());
    if (state == nullptr)
        return juce::Result::fail ("it does not hold a preset of this plug-in");

    return juce::Result::ok();
}

juce::Result readFile (const juce::File& file, std::unique_ptr<juce::XmlElement>& state)
{
    // Needed here as well, since a failed file read returns before read can clear it.
    state.reset();
    juce::MemoryBlock bytes;
    if (auto result = BoundedFileRead::readFile (file, bytes, maxBytes); result.failed())
        return result;
    return read (bytes.getData(), bytes.getSize(), state);
}
}
