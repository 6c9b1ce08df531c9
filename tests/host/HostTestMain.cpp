#include "support/ScratchHome.h"
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // The plug-ins read and write their settings file under the home folder, and so do the test host's
    // runs this program starts: the tests never touch the user's files.
    const qvtest::ScratchHome home ("qv_host_tests");
    if (! home.isReady())
        return 1;

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
