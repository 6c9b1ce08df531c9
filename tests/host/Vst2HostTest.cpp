// Loads the built legacy-interface .so with JUCE's own plug-in hosting, as a host would.
#include "PluginHost.h"
#include <gtest/gtest.h>

TEST (Vst2Host, BusesAreTheStereoInputTheMonoSideChainAndTheStereoOutput)
{
    juce::String error;
    juce::PluginDescription description;
    auto plugin = qvhost::loadPlugin (juce::File (QV_VST2_PLUGIN), 44100.0, 512, error, &description);
    ASSERT_NE (plugin, nullptr) << error;

    EXPECT_EQ (description.pluginFormatName, "VST");
    EXPECT_EQ (description.numInputChannels, 3);
    EXPECT_EQ (description.numOutputChannels, 2);

    // The host builds its buses from the pins: a stereo pair, the lone side-chain pin, a stereo pair.
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 1), juce::AudioChannelSet::mono());
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
}
