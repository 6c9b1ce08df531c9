#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <cstdlib>

// Runs every test on a thread that owns JUCE's message manager, so timers, values and components work.
int main (int argc, char** argv)
{
    // Settings and preset folders resolve under the home folder: point it at a scratch folder before
    // anything asks for it, so the tests never touch the user's real files.
    char scratchHome[] = "/tmp/qv_tests_home_XXXXXX";
    if (mkdtemp (scratchHome) == nullptr)
        return 1;
    setenv ("HOME", scratchHome, 1);
    setenv ("XDG_CONFIG_HOME", (std::string (scratchHome) + "/.config").c_str(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    juce::File (scratchHome).deleteRecursively();
    return result;
}
