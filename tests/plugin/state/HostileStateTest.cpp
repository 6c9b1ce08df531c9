// States from outside (a host block, a shared preset, the clipboard) that must change nothing they
// should not: malformed blocks, foreign elements, damaged tables and values that are not numbers.
#include "StateTestSupport.h"
#include "support/ProcessorFixture.h"
#include <cmath>

using namespace qvtest;

namespace
{
    // Parameter indices run from 0 to 121; the loops below use this count to reach each of them.
    constexpr int numParameters = 122;

    juce::MemoryBlock raw (juce::uint32 magic, juce::uint32 length, const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt ((int) length);
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // Attributes must match in number, order and name. Values whose texts differ are compared as
    // numbers, within 1e-5 or that fraction of the old value if it is above 1: for 200 the margin
    // is 0.002. Children are compared by count alone. A failed ASSERT leaves this helper, not the
    // calling test.
    void expectSameState (const juce::MemoryBlock& before, const juce::MemoryBlock& after)
    {
        auto a = elementOf (before), b = elementOf (after);
        ASSERT_NE (a, nullptr);
        ASSERT_NE (b, nullptr);
        ASSERT_EQ (a->getNumAttributes(), b->getNumAttributes());
        for (int i = 0; i < a->getNumAttributes(); ++i)
        {
            const auto name = a->getAttributeName (i);
            ASSERT_EQ (name, b->getAttributeName (i));
            const auto va = a->getAttributeValue (i), vb = b->getAttributeValue (i);
            if (va != vb)
                EXPECT_NEAR (vb.getDoubleValue(), va.getDoubleValue(), 1.0e-5 * juce::jmax (1.0, std::abs (va.getDoubleValue()))) << name;
        }
        EXPECT_EQ (a->getNumChildElements(), b->getNumChildElements());
    }

    /** The output gain ramp after one block: it is back at 1 once the fade-in has run. */
    float outputGainAfterABlock (QvtesselAudioProcessor& p)
    {
        auto buffer = constantBuffer (3, 64, 0.0f);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        return p.getOutputRamp().getTargetValue();
    }
}

TEST (HostileState, MalformedBlocksAndForeignElementsChangeNothing)
{
    QvtesselAudioProcessor reference;
    const auto own = elementOf (stateOf (reference));
    ASSERT_NE (own, nullptr);
    const auto ownBlock = blockOf (*own);

    // Works on a copy of the valid state, so the table text is the single thing wrong with the
    // block and own stays intact for the next row.
    auto withTable = [&own] (const juce::String& text)
    {
        auto e = std::make_unique<juce::XmlElement> (*own);
        e->setAttribute ("ptetblstr1", text);
        return blockOf (*e);
    };
    auto renamed = std::make_unique<juce::XmlElement> (*own);
    renamed->setTagName ("QVTESSEL");
    auto lowerCase = std::make_unique<juce::XmlElement> (*own);
    lowerCase->setTagName ("qvtesselfree");

    // A foreign element is rejected whole at its door, which closes the host-restore window; a damaged
    // table is ignored, which leaves the state the plug-in holds already, so nothing is taken either.
    const juce::String textOfOwn = HostStateBlock::toText (*own);
    // JUCE writes a memory block as its byte count, a dot and six bits per character, so 4096
    // bytes need 5462 characters and 4095 need 5460. The first table row therefore has the right
    // amount of text under a false count, and the second is consistent but a byte short. The last
    // is well formed, with 100 bytes.
    const struct { const char* name; juce::MemoryBlock block; bool foreign = false; } cases[] = {
        { "8 bytes", juce::MemoryBlock (ownBlock.getData(), 8) },
        { "wrong magic", raw (0x12345678, (juce::uint32) textOfOwn.getNumBytesAsUTF8(), textOfOwn) },
        { "length 0", raw (0x21324356, 0, textOfOwn) },
        { "bit 31 set", raw (0x21324356, 0x80000010u, textOfOwn) },
        { "length beyond the block", juce::MemoryBlock (ownBlock.getData(), ownBlock.getSize() / 2) },
        { "not XML", raw (0x21324356, 9, "not a xml") },
        { "wrong tag", blockOf (*renamed), true },
        { "tag in another case", blockOf (*lowerCase), true },
        { "table text claiming a huge size", withTable ("2000000000." + juce::String::repeatedString ("A", 5462)) },
        { "table text one byte short", withTable ("4095." + juce::String::repeatedString ("A", 5460)) },
        { "table text of garbage", withTable ("\xff\xfe garbage") },
        { "table text of a different size", withTable (juce::MemoryBlock (100, true).toBase64Encoding()) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QvtesselAudioProcessor p;
        p.prepareToPlay (48000.0, 64);
        playOneBlock (p);   // a state taken would be heard by the fade
        // A ramp that differs from a fresh instance's table makes damage visible: if a bad table
        // were replaced by a default or by zeros, the comparison at the end would fail. It has to
        // be set before the two snapshots are taken.
        PteParams::Table ramp;
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = (float) i / 1023.0f;
        p.getPteParams (0).setTable (ramp);
        const auto before = stateOf (p);
        const auto tableBefore = p.getPteParams (0).getStateTable();

        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        // These checks come straight after the call, before waitForState lets any pending work
        // run, so they show that the block was turned away at once and not accepted and dropped
        // later.
        EXPECT_FALSE (p.isStatePending());
        EXPECT_FALSE (p.isSoundAhead());
        EXPECT_EQ (p.isHostRestoreOpen(), ! c.foreign) << "a foreign element closes the window, as a state does";
        waitForState (p);
        // The window closes 200 ms after a block handed over, or 2 s after construction.
        pumpUntil ([&p] { return ! p.isHostRestoreOpen(); });

        expectSameState (before, stateOf (p));
        EXPECT_EQ (p.getPteParams (0).getStateTable(), tableBefore);
        EXPECT_FALSE (p.isHostRestoreOpen());
        EXPECT_FALSE (p.isStatePending());
        EXPECT_EQ (outputGainAfterABlock (p), 1.0f);
    }
}

TEST (HostileState, ChildrenCountOnlyWithTheirExactTags)
{
    QvtesselAudioProcessor p;
    auto e = std::make_unique<juce::XmlElement> (p.createStateXml());
    // The correctly named child has to go first; otherwise the shape found afterwards could come
    // from it and would say nothing about the misspelt one.
    e->deleteAllChildElementsWithTagName ("wsshape");
    e->createNewChildElement ("WsShape")->createNewChildElement ("point1")->setAttribute ("xfactor", 0.5);
    e->createNewChildElement ("PTE1")->setAttribute ("shape", 3);
    // The processor takes ownership here, so e is empty from now on. The state is applied later,
    // which is why the checks wait.
    p.setPendingState (std::move (e));
    waitForState (p);

    const auto shape = p.getWaveShaperShape();
    EXPECT_EQ (shape.getType().toString(), "wsshape");
    EXPECT_EQ (shape.getNumChildren(), 2);
    EXPECT_EQ ((double) shape.getChild (0)["xfactor"], 0.0);
    EXPECT_FALSE (p.getPteParams (0).tree.isValid());
}

TEST (HostileState, TableValuesAreCleanedOnTheWayIn)
{
    // 4096 bytes are 1024 floats, the size a table must have to be accepted at all. Five values
    // overwrite the first 20 bytes and the rest stay zero.
    juce::MemoryBlock bytes (4096, true);
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), 2.5f, -0.5f, 0.25f, std::numeric_limits<float>::infinity() };
    std::memcpy (bytes.getData(), values, sizeof (values)); // little-endian on this platform

    QvtesselAudioProcessor p;
    auto e = std::make_unique<juce::XmlElement> (p.createStateXml());
    e->setAttribute ("ptetblstr3", bytes.toBase64Encoding());
    p.setPendingState (std::move (e));
    waitForState (p);

    // Attribute numbers start at 1 and table indices at 0, so ptetblstr3 arrives at index 2.
    // Finite values are clamped to 0..1, turning 2.5 into 1 and -0.5 into 0, but infinity becomes
    // 0 like NaN, not the upper limit.
    const auto& table = p.getPteParams (2).getStateTable();
    EXPECT_EQ (table[0], 0.0f);
    EXPECT_EQ (table[1], 1.0f);
    EXPECT_EQ (table[2], 0.0f);
    EXPECT_EQ (table[3], 0.25f);
    EXPECT_EQ (table[4], 0.0f);
}

TEST (HostileState, ValuesThatAreNotNumbersReadAsMissing)
{
    QvtesselAudioProcessor donor;
    for (int i = 0; i < numParameters; ++i)
        setNormalised (donor, i, 0.6f);
    const auto valid = elementOf (stateOf (donor));
    const auto& ids = donor.getParameterIds();

    // Every seventh parameter reaches every section: delay, amp, equaliser, ducker, master and slots.
    juce::StringArray sample;
    for (int i = 0; i < numParameters; i += 7)
        sample.add (ids[i]);
    // Steps of seven end at 119, so the last parameter, 121, is added by hand.
    sample.add (ids[numParameters - 1]);

    // What a state without those attributes gives.
    QvtesselAudioProcessor missing;
    {
        // The expected values come from a real restore with the attributes removed, so the test
        // does not depend on a list of defaults.
        auto e = std::make_unique<juce::XmlElement> (*valid);
        for (const auto& id : sample)
            e->removeAttribute (id);
        restore (missing, blockOf (*e));
    }

    // 1e999 overflows even a double. 1e39 is a valid double but lies above the float maximum of
    // about 3.4e38, so it is infinite only after narrowing; for it the test asks for finite
    // results and not for the values of a missing attribute.
    for (const auto* bad : { "nan", "inf", "-inf", "1e999", "-nan", "-1e999", "1e39" })
    {
        SCOPED_TRACE (bad);
        auto e = std::make_unique<juce::XmlElement> (*valid);
        for (const auto& id : sample)
            e->setAttribute (id, bad);
        for (auto* option : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
            e->setAttribute (option, bad);

        QvtesselAudioProcessor p;
        p.prepareToPlay (48000.0, 256);
        restore (p, blockOf (*e));

        for (int i = 0; i < numParameters; ++i)
        {
            // Covers the parameters that kept valid values too, so a bad neighbour must not spoil
            // them either.
            ASSERT_TRUE (std::isfinite (p.getParameterByIndex (i))) << ids[i];
            if (sample.contains (ids[i]) && std::string (bad) != "1e39")
                EXPECT_EQ (p.getParameterByIndex (i), missing.getParameterByIndex (i)) << ids[i];
        }
        if (std::string (bad) != "1e39")
            for (auto* option : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
                EXPECT_EQ ((int) p.getUiState()[option], 0) << option;

        // One second of a constant 0.5 at 48 kHz gives a bad value hidden in a coefficient or a
        // feedback path time to reach the output. The limit of 20 also catches a signal that is
        // finite but runs away.
        auto signal = constantBuffer (3, 48000, 0.5f);
        runBlocks (p, signal, 256);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (signal.getSample (ch, i)) && std::abs (signal.getSample (ch, i)) <= 20.0f);
    }
}

TEST (HostileState, AValidStateAfterADamagedOneSoundsAsInAFreshInstance)
{
    QvtesselAudioProcessor donor;
    for (int i = 0; i < numParameters; ++i)
        setNormalised (donor, i, 0.3f);
    const auto valid = elementOf (stateOf (donor));
    auto damaged = std::make_unique<juce::XmlElement> (*valid);
    for (int i = 0; i < numParameters; i += 3)
        damaged->setAttribute (donor.getParameterIds()[i], "nan");

    // Restores the valid state, runs a second of silence so that fades and ramps can finish, then
    // plays the test signal. Both instances pass through the same steps, which is what makes their
    // outputs comparable.
    auto render = [&valid] (QvtesselAudioProcessor& p)
    {
        restore (p, blockOf (*valid));
        auto settle = constantBuffer (3, 48000, 0.0f);
        runBlocks (p, settle, 256);
        juce::AudioBuffer<float> signal (3, 24000);
        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            // Sine bursts of 480 samples every 4800, 10 ms in each 100 ms, leave gaps in which
            // echoes and release times can be heard.
            const float v = (i % 4800) < 480 ? 0.5f * std::sin (0.05f * (float) i) : 0.0f;
            signal.setSample (0, i, v);
            signal.setSample (1, i, v);
            signal.setSample (2, i, 0.0f);
        }
        runBlocks (p, signal, 256);
        return signal;
    };

    QvtesselAudioProcessor fresh;
    fresh.prepareToPlay (48000.0, 256);
    const auto expected = render (fresh);

    QvtesselAudioProcessor tainted;
    tainted.prepareToPlay (48000.0, 256);
    restore (tainted, blockOf (*damaged));
    auto silence = constantBuffer (3, 24000, 0.0f);
    // Half a second is processed under the damaged state before the valid one arrives, so anything
    // not finite would have entered the delay lines and filters by then.
    runBlocks (tainted, silence, 256);
    const auto actual = render (tainted);

    // Exact equality is meant: a tolerance would hide a small remainder of the earlier state.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}
