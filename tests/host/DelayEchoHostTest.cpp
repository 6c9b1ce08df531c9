// The built VST3 bundle delays an impulse: by a 1/4 note at the host's 120 bpm, and by the default
// free time at default settings.
#include "PluginHost.h"
#include <gtest/gtest.h>

namespace
{
    /** Index of the first sample after the dry impulse that is not silent, or -1. */
    int firstEcho (const juce::AudioBuffer<float>& out, int channel)
    {
        for (int i = 1; i < out.getNumSamples(); ++i)
            if (std::abs (out.getSample (channel, i)) > 1e-6f)
                return i;
        return -1;
    }
}

TEST (Vst3Delay, ImpulseEchoesAfterAQuarterNoteAt120Bpm)
{
    juce::String error;
    auto plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), 44100.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    // Sync on with 0.55 selects the 1/4 note (index 12 of the 28 note lengths): 0.5 s at 120 bpm.
    for (const auto& [id, value] : { std::pair<const char*, float> { "simpl_timel_sync", 1.0f }, { "simpl_timel", 0.55f } })
    {
        auto* p = qvhost::findParameter (*plugin, id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (value);
    }

    plugin->prepareToPlay (44100.0, 512);
    qvhost::SteadyPlayHead playHead;
    juce::AudioBuffer<float> impulse (2, 22050 + 1024);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    const auto rendered = qvhost::render (*plugin, impulse, 512, nullptr, &playHead);

    // As a user would hear it: through a 32-bit float WAV file.
    const auto wav = juce::File::createTempFile (".wav");
    ASSERT_TRUE (qvhost::writeWav (wav, rendered, 44100.0));
    juce::AudioBuffer<float> out;
    double fileRate = 0.0;
    ASSERT_TRUE (qvhost::readWav (wav, out, fileRate));
    wav.deleteFile();
    EXPECT_EQ (fileRate, 44100.0);
    ASSERT_EQ (out.getNumSamples(), rendered.getNumSamples());

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_NEAR (out.getSample (ch, 0), 0.5f, 1e-6f) << "the dry impulse at the default mix, channel " << ch;
        EXPECT_EQ (firstEcho (out, ch), 22050) << "channel " << ch;
    }
    plugin->releaseResources();
}

TEST (Vst3Delay, DefaultSettingsGiveHalfDryAndTheDefaultFreeTime)
{
    juce::String error;
    auto plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), 44100.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (44100.0, 512);

    // Defaults: free time 0.5 in the medium range, 0.316228 s = 13945.6 samples, read by linear
    // interpolation, so the echo starts at sample 13945.
    juce::AudioBuffer<float> impulse (2, 16384);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    const auto out = qvhost::render (*plugin, impulse, 512);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_NEAR (out.getSample (ch, 0), 0.5f, 1e-6f) << "channel " << ch;
        EXPECT_EQ (firstEcho (out, ch), 13945) << "channel " << ch;
        EXPECT_GT (std::abs (out.getSample (ch, 13945)) + std::abs (out.getSample (ch, 13946)), 0.01f) << "channel " << ch;
    }
    plugin->releaseResources();
}
