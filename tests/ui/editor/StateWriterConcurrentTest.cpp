#include "EditorTestSupport.h"
#include "tests/plugin/state/StateTestSupport.h"
#include <thread>

namespace
{
    struct StateWriterConcurrent : qvtest::EditorFixture
    {
        void SetUp() override { open(); }
    };
}

// A host thread writes the state over and over while the editor's controls change what it reads:
// the master lock, the randomiser's options, the effect order, and undo and redo of the order. Run
// under ThreadSanitizer this shows any write that bypasses the state lock; the last state written
// holds the last values set.
TEST_F (StateWriterConcurrent, HostWritesTheStateWhileEditorControlsAreClicked)
{
    auto& master = mainPanel().getMasterSection();
    auto& order = mainPanel().getOrderSection();
    juce::Button* toggles[] = { &master.getLockButton(), &master.getRndPanel().getOptionButton (0),
                                &master.getRndPanel().getOptionButton (1) };
    const char* orders[] = { "TB:2 1 3 4 5 6", "TB:6 5 4 3 2 1" };

    std::atomic<bool> running { true };
    std::atomic<int> statesWritten { 0 };
    std::thread host ([&]
    {
        while (running.load())
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            ++statesWritten;
        }
    });

    for (int round = 0; round < 13; ++round)
    {
        for (auto* button : toggles)
        {
            const bool wanted = ! button->getToggleState();
            button->triggerClick();
            ASSERT_TRUE (qvtest::pumpUntil ([&] { return button->getToggleState() == wanted; }));
        }
        order.applyOrderString (orders[round % 2]);
        editor->undoRedo (false);
        editor->undoRedo (true);

        // The host writes the state this round left, from start to end, before the next round.
        const int seen = statesWritten.load();
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return statesWritten.load() > seen + 1; }));
    }
    running.store (false);
    host.join();

    // Thirteen rounds leave every toggle on and the first order set.
    auto state = qvtest::elementOf (qvtest::stateOf (processor));
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getIntAttribute (StateIds::masterLock, -1), 1);
    EXPECT_EQ (state->getIntAttribute (StateIds::rndOptFxType, -1), 1);
    EXPECT_EQ (state->getIntAttribute (StateIds::rndOptMod, -1), 1);
    EXPECT_EQ (state->getStringAttribute (StateIds::procOrder), orders[0]);
}
