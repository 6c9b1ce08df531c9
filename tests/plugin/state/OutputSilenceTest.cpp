// Who holds the output silent for the states on the road: the blocks' mark counts only for the states it
// was made after; the message thread's claim keeps the silence from being given up until it is released;
// a silence given up lets the output play on for those states only, until the message thread takes it
// back or a newer state is faded out for.
#include "plugin/state/OutputSilence.h"
#include <gtest/gtest.h>

TEST (OutputSilence, TheMarkCountsOnlyAfterTheStatesItWasMadeAfter)
{
    OutputSilence silence;
    silence.markFadedOut (1);   // a block that began before the second state's door
    EXPECT_TRUE (silence.isFadedOutAfter (1));
    EXPECT_FALSE (silence.isFadedOutAfter (2));
    EXPECT_FALSE (silence.claim (2)) << "claimed for a state the blocks did not fade out for";
    silence.release();

    silence.markFadedOut (2);
    EXPECT_TRUE (silence.claim (2));
    silence.release();
    EXPECT_TRUE (silence.isFadedOutAfter (2)) << "a release takes nothing the blocks marked";
}

TEST (OutputSilence, AClaimKeepsTheSilenceUntilItIsReleased)
{
    OutputSilence silence;
    silence.markFadedOut (3);
    ASSERT_TRUE (silence.claim (3));
    EXPECT_FALSE (silence.giveUp (3)) << "given up during an application";
    EXPECT_FALSE (silence.isGivenUpFor (3));

    // A state handed over during the application: the blocks mark the silence for it, the claim stays.
    silence.markFadedOut (4);
    EXPECT_FALSE (silence.giveUp (4));
    silence.release();
    EXPECT_TRUE (silence.isFadedOutAfter (4));
    EXPECT_TRUE (silence.giveUp (4));
    EXPECT_TRUE (silence.isGivenUpFor (4));
}

TEST (OutputSilence, ASilenceGivenUpHoldsForItsStatesUntilTakenBack)
{
    const struct { const char* what; int step; bool givenUpAfter, fadedOutAfter; } cases[] = {
        { "given up, nothing else", 0, true, false },
        { "taken back by the message thread", 1, false, false },
        { "taken back for other states: nothing changes", 2, true, false },
        { "the blocks fade out for a newer state", 3, false, false },
        { "claimed by an application while the host stopped", 4, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OutputSilence silence;
        silence.markFadedOut (5);
        ASSERT_TRUE (silence.giveUp (5));
        EXPECT_FALSE (silence.isFadedOutAfter (5)) << "the output plays on";

        bool tookBack = false;
        switch (c.step)
        {
            case 1: tookBack = silence.takeBack (5); break;
            case 2: tookBack = silence.takeBack (4); break;
            case 3: silence.markFadedOut (6); EXPECT_TRUE (silence.isFadedOutAfter (6)); break;
            case 4: EXPECT_FALSE (silence.claim (5)) << "the output was not silent"; break;
            default: break;
        }
        EXPECT_EQ (tookBack, c.step == 1);
        EXPECT_EQ (silence.isGivenUpFor (5), c.givenUpAfter);
        EXPECT_EQ (silence.isFadedOutAfter (5), c.fadedOutAfter);
    }
}
