/*
 * Checks the binary form in which a plug-in state passes to and from a host, and the text inside
 * it. blockOf builds a block through the real writer, while rawBlock puts the header and text
 * together by hand so that the two can contradict each other. Whole blocks enter through read,
 * bare text through parseText or parseUtf8, and a null result means refusal. The tests share no
 * state and need no order.
 */
#include "plugin/state/HostStateBlock.h"
#include "plugin/state/StateTextCaps.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
    juce::MemoryBlock blockOf (const juce::String& text)
    {
        juce::XmlElement e ("QVTESSELFREE");
        e.setAttribute ("presetName", text);
        juce::MemoryBlock block;
        HostStateBlock::write (e, block);
        return block;
    }

    // Writes length as stated without comparing it with text.size(), so a case can claim more or
    // fewer bytes than follow. With terminate false the block ends on the last text byte, with no
    // zero behind it.
    juce::MemoryBlock rawBlock (juce::uint32 magic, juce::uint32 length, const std::string& text, bool terminate = true)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic); // little-endian
        out.writeInt ((int) length);
        out.write (text.data(), text.size());
        if (terminate)
            out.writeByte (0);
        return out.getMemoryBlock();
    }
}

TEST (HostStateBlock, WritesMagicLengthOneLineTextAndZero)
{
    const auto block = blockOf (juce::CharPointer_UTF8 ("Dub \xc3\xa9"));
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // Nine bytes are not text: four of magic, four of length and the closing zero. The text starts
    // at offset 8.
    const std::string text ((const char*) bytes + 8, block.getSize() - 9);

    EXPECT_EQ (std::vector<int> (bytes, bytes + 4), (std::vector<int> { 0x56, 0x43, 0x32, 0x21 }));
    // Joining single bytes checks the stored little-endian order itself; reading an int through a
    // cast would follow the machine's own order.
    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8) | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    EXPECT_EQ (text, "<QVTESSELFREE presetName=\"Dub &#233;\"/>"); // the writer escapes non-ASCII

    auto back = HostStateBlock::read (block.getData(), (int) block.getSize());
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStringAttribute ("presetName"), juce::String (juce::CharPointer_UTF8 ("Dub \xc3\xa9")));
}

TEST (HostStateBlock, TextHasNoDeclarationAndNoLineBreaks)
{
    juce::XmlElement e ("QVTESSELFREE");
    e.createNewChildElement ("wsshape")->createNewChildElement ("point1")->setAttribute ("xfactor", 0.5);
    const auto text = HostStateBlock::toText (e);
    EXPECT_FALSE (text.contains ("<?xml"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("<QVTESSELFREE>"));
}

TEST (HostStateBlock, MalformedBlocksGiveNothing)
{
    const std::string element = "<QVTESSELFREE presetName=\"x\"/>";
    const auto good = rawBlock (0x21324356, (juce::uint32) element.size(), element);
    // The element is 30 bytes long, so this keeps the header and 15 bytes of text under a length
    // that still says 30. Reading up to the block's end yields a tag cut in the middle.
    const auto truncated = juce::MemoryBlock (good.getData(), 8 + element.size() / 2);
    const auto nested = [] { std::string s; for (int i = 0; i < 5000; ++i) s += "<a>"; return s; }();

    // The entity row states 80 for a text of 67 bytes; a length past the block is allowed, so its
    // refusal has to come from the text. The 0xf0 row ends after the first byte of a four-byte
    // character, where a decoder relying on the lead byte would run off the block.
    const struct { const char* name; juce::MemoryBlock block; } cases[] = {
        { "empty", {} },
        { "8 bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", rawBlock (0x21324357, (juce::uint32) element.size(), element) },
        { "length 0", rawBlock (0x21324356, 0, element) },
        { "bit 31 set", rawBlock (0x21324356, 0x80000000u | (juce::uint32) element.size(), element) },
        { "length beyond a cut block", truncated },
        { "not XML", rawBlock (0x21324356, 11, "hello world") },
        { "half a multi-byte character at the end", rawBlock (0x21324356, 1, "\xf0", false) },
        { "document type with entities", rawBlock (0x21324356, 80, "<!DOCTYPE a [<!ENTITY x \"&x;&x;\">]><QVTESSELFREE presetName=\"&x;\"/>") },
        { "nesting deeper than any state", rawBlock (0x21324356, (juce::uint32) nested.size(), nested) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HostStateBlock::read (c.block.getData(), (int) c.block.getSize()), nullptr) << c.name;

    EXPECT_NE (HostStateBlock::read (good.getData(), (int) good.getSize()), nullptr);
}

TEST (HostStateBlock, LengthBeyondTheBlockReadsWhatIsThere)
{
    // A length larger than the block takes the bytes up to the block's end (the terminating zero ends the text).
    const std::string element = "<QVTESSELFREE presetName=\"x\"/>";
    const auto block = rawBlock (0x21324356, 100000, element);
    auto e = HostStateBlock::read (block.getData(), (int) block.getSize());
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getStringAttribute ("presetName"), "x");
}

// The text is the bytes the length states: a zero byte among them refuses the block, whatever stands
// before it. What follows the stated text is not read: the product's final zero, and the private data
// a plug-in wrapper appends to the block.
TEST (HostStateBlock, AZeroByteWithinTheStatedTextRefusesTheBlock)
{
    const std::string element = "<QVTESSELFREE presetName=\"x\"/>";
    const auto length = (juce::uint32) element.size();
    const auto append = [] (juce::MemoryBlock block, const std::string& bytes)
    {
        block.append (bytes.data(), bytes.size());
        return block;
    };
    // The explicit count of 31, 16 binary bytes and 15 letters, is needed because a string built
    // from the bare literal would end at its first zero.
    const std::string privateData ("\0\0\0\0\0\0\0\0\x05\0\0\0\0\0\0\0JUCEPrivateData", 31);
    const std::string utf16 ("<\0Q\0/\0>\0", 8);

    // A zero inside the stated length is accepted in one place, as the block's last byte. Length
    // 31 passes for the plain block, yet the same length is refused once more bytes follow that
    // zero.
    const struct { const char* what; juce::MemoryBlock block; bool accepted; } cases[] = {
        { "the product's layout: the text, then a zero", rawBlock (HostStateBlock::magic, length, element), true },
        { "private data after the block", append (rawBlock (HostStateBlock::magic, length, element), privateData), true },
        { "a length that counts the final zero", rawBlock (HostStateBlock::magic, length + 1, element), true },
        { "a zero and junk within the length", rawBlock (HostStateBlock::magic, length + 5, element + '\0' + "junk"), false },
        { "a zero and a state within the length", rawBlock (HostStateBlock::magic, 2 * length + 1, element + '\0' + element), false },
        { "UTF-16 text after the state within the length", rawBlock (HostStateBlock::magic, length + 8, element + utf16), false },
        { "a length that counts a zero the block goes on after", append (rawBlock (HostStateBlock::magic, length + 1, element), "more"), false },
        { "a zero first", rawBlock (HostStateBlock::magic, length + 1, '\0' + element, false), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HostStateBlock::read (c.block.getData(), (int) c.block.getSize()) != nullptr, c.accepted) << c.what;
}

TEST (HostStateBlock, QuotedMarkupDoesNotHideNesting)
{
    std::string deep;
    // A depth count that took the quoted "/>" and '</b>' for real tags would see each element
    // close at once and never notice 200 open levels.
    for (int i = 0; i < 200; ++i) deep += "<a v=\"/>\" w='</b>'>";
    EXPECT_EQ (HostStateBlock::parseText (deep), nullptr);

    // Comments, character data and quoted angle brackets in a shallow state are fine.
    auto ok = HostStateBlock::parseText ("<QVTESSELFREE v=\"a&lt;b\"><!-- <x><y><z> --><wsshape><point1 x=\"1\"/></wsshape></QVTESSELFREE>");
    ASSERT_NE (ok, nullptr);
    EXPECT_NE (ok->getChildByName ("wsshape"), nullptr);
}

TEST (HostStateBlock, BytesFromOutsideMustBeValidUtf8)
{
    // The truncated row holds a complete element before its two stray bytes, so the whole input
    // has to be valid, not just the part that XML needs. The byte 0xff occurs in no UTF-8
    // sequence.
    const struct { const char* name; std::string bytes; bool accepted; } cases[] = {
        { "plain", "<QVTESSELFREE presetName=\"x\"/>", true },
        { "two-byte character", "<QVTESSELFREE presetName=\"\xc3\xa9\"/>", true },
        { "lone continuation byte", "<QVTESSELFREE presetName=\"\x80\"/>", false },
        { "truncated at the end", "<QVTESSELFREE/>\xe2\x82", false },
        { "overlong lead byte", "<QVTESSELFREE presetName=\"\xff\"/>", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HostStateBlock::parseUtf8 (c.bytes.data(), (int) c.bytes.size()) != nullptr, c.accepted) << c.name;
}

// The text is measured no further than one byte past the cap, whatever the block says of itself: here
// a block that states more than the host gives ends at memory that cannot be read.
TEST (HostStateBlock, TextIsMeasuredNoFurtherThanTheCap)
{
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    const size_t blockSize = HostStateBlock::headerSize + StateTextCaps::maxStateBytes + 1;
    // Rounds up to whole pages, since protection works by page: with 4096-byte pages, 5000 bytes
    // would become 8192.
    const size_t readable = (blockSize + page - 1) / page * page;
    auto* memory = static_cast<char*> (mmap (nullptr, readable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE (memory, MAP_FAILED);
    ASSERT_EQ (mprotect (memory + readable, page, PROT_NONE), 0);

    // Placing the block against the protected page makes its last byte the last readable one, so
    // reading a single byte further ends the test with a memory fault.
    auto* block = memory + readable - blockSize;
    const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian (HostStateBlock::magic), juce::ByteOrder::swapIfBigEndian (0x7fffffffu) };
    std::memcpy (block, header, sizeof (header));
    // The filler must not be zero, or a search for the end of the text would stop early and never
    // come near the cap.
    std::memset (block + HostStateBlock::headerSize, 'a', blockSize - HostStateBlock::headerSize);

    EXPECT_EQ (HostStateBlock::read (block, INT_MAX), nullptr);
    munmap (memory, readable + page);
}
