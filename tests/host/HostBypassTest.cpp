// The host's bypass button in both formats, through JUCE's own plug-in hosting: it is the plug-in's own
// "Master Bypass", which passes the input through while the engine runs on.
#include "PluginHost.h"
#include "EditorHost.h"
#include <gtest/gtest.h>

namespace
{
    struct Format { const char* file; bool isVst3; };
    const Format formats[] = { { QV_VST3_BUNDLE, true }, { QV_VST2_PLUGIN, false } };
    constexpr int masterBypassIndex = 117;

    /** The first sample from start on that is not silent, or -1. */
    int firstSound (const juce::AudioBuffer<float>& out, int channel, int start)
    {
        for (int i = start; i < out.getNumSamples(); ++i)
            if (std::abs (out.getSample (channel, i)) > 1e-6f)
                return i;
        return -1;
    }
}

TEST (HostBypass, IsTheMasterBypassAndKeepsTheEngineRunning)
{
    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.file);
        juce::String error;
        auto plugin = qvhost::loadPlugin (juce::File (format.file), 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;

        auto* hostBypass = plugin->getBypassParameter();
        auto* masterBypass = plugin->getParameters()[masterBypassIndex];
        ASSERT_NE (hostBypass, nullptr);
        ASSERT_NE (masterBypass, nullptr);
        EXPECT_EQ (masterBypass->getName (64), "Master Bypass");
        if (format.isVst3)
        {
            // The flagged bypass is the plug-in's own parameter: no extra one is appended.
            EXPECT_EQ (plugin->getParameters().size(), 122);
            EXPECT_EQ (hostBypass, masterBypass);
            EXPECT_EQ (hostBypass, qvhost::findParameter (*plugin, "master_byp"));
        }

        plugin->prepareToPlay (44100.0, 512);
        hostBypass->setValueNotifyingHost (1.0f);
        EXPECT_EQ (masterBypass->getValue(), 1.0f);

        // Bypassed: the impulse passes unchanged (at the default mix it would leave at half level).
        juce::AudioBuffer<float> impulse (2, 1024);
        impulse.clear();
        impulse.setSample (0, 0, 1.0f);
        impulse.setSample (1, 0, 1.0f);
        const auto bypassed = qvhost::render (*plugin, impulse, 512);
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (bypassed.getSample (ch, 0), 1.0f) << ch;
            EXPECT_EQ (firstSound (bypassed, ch, 1), -1) << ch;
        }

        // Back on: the engine saw the impulse during the bypass, so its echo follows at the default free
        // time (sample 13945 at 44.1 kHz).
        hostBypass->setValueNotifyingHost (0.0f);
        EXPECT_EQ (masterBypass->getValue(), 0.0f);
        juce::AudioBuffer<float> silence (2, 16384 - 1024);
        silence.clear();
        const auto after = qvhost::render (*plugin, silence, 512);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (firstSound (after, ch, 0), 13945 - 1024) << ch;
        plugin->releaseResources();
    }
}

namespace
{
    /** The smallest rectangle holding every pixel in which two pictures of one size differ. */
    juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
    {
        juce::Rectangle<int> area;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
        return area;
    }
}

TEST (HostBypassWindow, TheHostsButtonLightsTheEditorsBypassSwitch)
{
    juce::String error;
    auto plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), 44100.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);

    // The first change also marks the preset as modified, on a timer, and the menu strip shows the mark:
    // it is made before the editor opens, so every picture compared shows it.
    hostBypass->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (qvhost::pumpUntil ([&] { return qvhost::stateText (*plugin).contains ("presetName=\"Preset*\""); }));

    auto window = qvhost::openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    const auto on = qvhost::captureWholeFrame (*window);
    ASSERT_TRUE (qvhost::isWholeFrame (on));

    // Nothing else changes now, and the switch is drawn in one piece: the first picture that differs
    // shows it off.
    const auto showsOn = [&on] (const qvhost::EditorCapture& capture) { return differingArea (on.image, capture.image).isEmpty(); };
    hostBypass->setValueNotifyingHost (0.0f);
    const auto off = qvhost::captureUntil (*window, [&] (const auto& c) { return c.image.isValid() && ! showsOn (c); }).image;

    // Only one switch-sized control changes with the host's button, and it comes back the same.
    const auto switchArea = differingArea (on.image, off);
    EXPECT_FALSE (switchArea.isEmpty());
    EXPECT_LE (switchArea.getWidth(), 80) << switchArea.toString();
    EXPECT_LE (switchArea.getHeight(), 40);
    hostBypass->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (showsOn (qvhost::captureUntil (*window, showsOn)));
}
