#include "PteParams.h"

namespace
{
    constexpr const char* base64Alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    constexpr int numTextChars = (PteParams::numBytes * 8 + 5) / 6;   // 5462

    float sanitise (float v) noexcept
    {
        return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    }

    /** Exactly the byte count "4096", a '.', and 5462 characters of the encoding: nothing longer is
        ever decoded, so a hostile text can neither make a large allocation nor be read past its end. */
    bool isTableText (const juce::String& text)
    {
        const juce::String prefix = juce::String (PteParams::numBytes) + ".";
        if (text.length() != prefix.length() + numTextChars || ! text.startsWith (prefix))
            return false;
        return text.substring (prefix.length()).containsOnly (base64Alphabet);
    }
}

void PteParams::buildParameterIds (int unit)
{
    clearParameterIds();
    bindFloat (unitId (unit, "_ptenv_frate"), freeRate);
    bindFloat (unitId (unit, "_ptenv_srate"), syncRate);
    bindBool (unitId (unit, "_ptenv_sync"), sync);
}

juce::String PteParams::encodeTable (const Table& values)
{
    juce::MemoryBlock bytes ((size_t) numBytes, true);
    auto* out = static_cast<char*> (bytes.getData());
    for (int i = 0; i < numPoints; ++i)
    {
        const float v = std::isfinite (values[(size_t) i]) ? values[(size_t) i] : 0.0f;
        std::uint32_t bits;
        std::memcpy (&bits, &v, 4);
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (out + 4 * i, &bits, 4);
    }
    return bytes.toBase64Encoding();
}

bool PteParams::setTableText (const juce::String& text)
{
    Table values;
    if (! decodeTableText (text, values))
        return false;
    setTable (values);
    return true;
}

bool PteParams::decodeTableText (const juce::String& text, Table& values)
{
    if (! isTableText (text))
        return false;

    juce::MemoryBlock bytes;
    if (! bytes.fromBase64Encoding (text) || bytes.getSize() != (size_t) numBytes)
        return false;

    const auto* in = static_cast<const char*> (bytes.getData());
    for (int i = 0; i < numPoints; ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (in + 4 * i);
        std::memcpy (&values[(size_t) i], &bits, 4);
    }
    return true;
}

juce::String PteParams::emptyTableText()
{
    return juce::String (numBytes) + "." + juce::String::repeatedString (".", numTextChars);
}

PteParams::Table PteParams::sanitised (const Table& values) noexcept
{
    Table result;
    for (size_t i = 0; i < values.size(); ++i)
        result[i] = sanitise (values[i]);
    return result;
}

void PteParams::setTable (const Table& values)
{
    stateTable = sanitised (values);

    engineTables.writeSlot() = stateTable;
    engineTables.publish();
}

bool PteParams::takeNewTable (Table& dest) noexcept
{
    if (! engineTables.takeLatest())
        return false;
    dest = engineTables.readSlot();
    return true;
}
