// Loads the built VST3 bundle with JUCE's own plug-in hosting, as a host would.
#include "PluginHost.h"
#include <gtest/gtest.h>

namespace
{
    struct Vst3 : ::testing::Test
    {
        void SetUp() override
        {
            plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), 44100.0, 512, error, &description);
            ASSERT_NE (plugin, nullptr) << error;
        }

        juce::String error;
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };
}

TEST_F (Vst3, Identity)
{
    EXPECT_EQ (description.name, "QV-Tessel_free");
    EXPECT_EQ (description.manufacturerName, "QV-Sonics");
    EXPECT_EQ (description.version, "1.0.2");
    EXPECT_EQ (description.category, "Fx|Delay");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);

    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getChannelCountOfBus (true, 0), 2);
    EXPECT_EQ (plugin->getChannelCountOfBus (true, 1), 1);
    EXPECT_EQ (plugin->getChannelCountOfBus (false, 0), 2);
}

TEST_F (Vst3, ProcessesAudioWithoutNaN)
{
    plugin->prepareToPlay (44100.0, 512);
    const auto input = qvhost::makeDemoSignal (44100.0, 1.0);
    const auto output = qvhost::render (*plugin, input, 512);
    ASSERT_EQ (output.getNumSamples(), input.getNumSamples());
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));
    plugin->releaseResources();
}
