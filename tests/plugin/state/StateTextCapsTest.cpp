// The caps on the texts a state carries, at the processor's own door for the host's state: a state
// over a cap is refused whole when it is handed over (it never becomes pending, nothing changes), one
// within every cap is taken, and a valid state after a refusal is taken as ever.
#include "StateTestSupport.h"
#include "plugin/state/StateTextCaps.h"
#include "tests/support/StateTextCases.h"
#include "ui/editor/presets/PresetArchive.h"

using namespace qvtest;

namespace
{
    /** Hands each case's text to the host's door of an instance that does not play: an accepted one is
        applied before the door returns, the rest change nothing and leave nothing pending. */
    void expectEachTakenOrRefusedWhole (QvtesselAudioProcessor& p, const std::vector<StateTextCase>& cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto before = stateOf (p);
            const auto block = blockOfText (c.text);
            p.setStateInformation (block.getData(), (int) block.getSize());
            EXPECT_FALSE (p.isStatePending());

            if (c.accepted)
                EXPECT_EQ (p.presetName.toString(), juce::String (c.presetName));
            else
                EXPECT_TRUE (stateOf (p) == before);
        }
    }
}

TEST (StateTextCaps, HostDoorTakesTextsWithinTheirCapsAndRefusesTheRestWhole)
{
    QvtesselAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    expectEachTakenOrRefusedWhole (p, stateTextCases (p.createStateText().toStdString()));
}

// The framework's trees read a value named "base64:..." as binary data of the size written before its
// '.', allocated before anything is decoded: "-1." asked for all the memory there is, and the exception
// ended the host. Such a value in the state's trees refuses the state; one that holds its size is taken.
TEST (StateTextCaps, BinaryValuesInTheStateTreesHoldTheSizeTheyState)
{
    const struct { const char* value; bool accepted; } cases[] = {
        { "-1.", false },
        { "2000000000.AAAAAAAA", false },
        { "7.AAAAAAAAA", false },     // 9 characters carry 6 bytes and 6 bits
        { "6.AAAAAAAA", true },       // 8 characters carry 6 bytes
        { "no dot", true },           // plain text
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        QvtesselAudioProcessor p;
        auto state = p.createStateXml();
        state.setAttribute ("presetName", "binary");
        state.getChildByName ("wsshape")->getChildElement (0)->setAttribute ("base64:curve", c.value);
        const auto before = stateOf (p);

        restore (p, blockOf (state));

        if (c.accepted)
            EXPECT_EQ (p.presetName.toString(), "binary");
        else
            EXPECT_EQ (stateOf (p), before);
    }
}

// Whatever the host's door takes, the plug-in saves within the caps, in its host block and in a preset,
// and a fresh instance takes the saved state back: the same parameters and the same state again. Every
// case is tried, taken or not, from a state whose parameters are all moved off their defaults.
TEST (StateTextCaps, EveryStateTakenSavesWithinTheCapsAndLoadsAgain)
{
    QvtesselAudioProcessor source;
    for (int i = 0; i < source.getParameterIds().size(); ++i)
        setNormalised (source, i, std::fmod (0.31f + 0.137f * (float) i, 1.0f));
    const auto own = withAttribute (source.createStateText().toStdString(), "presetName", "own");

    auto cases = stateTextCases (own);
    cases.insert (cases.begin(), { "the plug-in's own state", own, true, "own" });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QvtesselAudioProcessor first;
        const auto block = blockOfText (c.text);
        first.setStateInformation (block.getData(), (int) block.getSize());
        if (! first.isStatePending())
            continue;
        waitForState (first);

        const auto saved = stateOf (first);
        EXPECT_LE (saved.getSize() - 9, stateTextCap);
        const auto preset = PresetArchive::entryText (first.createStateXml());
        EXPECT_LE (preset.getSize(), stateTextCap);
        const auto fromPreset = HostStateBlock::parseUtf8 (static_cast<const char*> (preset.getData()), (int) preset.getSize());
        ASSERT_NE (fromPreset, nullptr);
        EXPECT_TRUE (StateTextCaps::check (*fromPreset).wasOk());

        QvtesselAudioProcessor second;
        restore (second, saved);
        expectSameParameters (first, second);
        EXPECT_TRUE (stateOf (second) == saved);
    }
}

// A zero byte within the text a host block states refuses the block whole, whatever stands before it.
TEST (StateTextCaps, HostDoorRefusesAZeroByteWithinTheStatedText)
{
    QvtesselAudioProcessor p;
    expectEachTakenOrRefusedWhole (p, zeroByteCases (p.createStateText().toStdString()));
}
