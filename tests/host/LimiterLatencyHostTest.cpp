// The host sees the limiter's look-ahead as the plug-in's latency while "master_lim" is on, and 0 when off.
#include "PluginHost.h"
#include "support/MessagePump.h"
#include <gtest/gtest.h>

namespace
{
    /** Renders enough blocks to pass the plug-in's latency poll (every 256 blocks), then lets the
        latency announcement reach the host on the message thread: until the expected latency arrives
        (a loaded machine may be slow to deliver it) and every message sent by then has run. */
    void renderPastThePoll (juce::AudioPluginInstance& plugin, int expected)
    {
        juce::AudioBuffer<float> silence (2, 257 * 64);
        silence.clear();
        qvhost::render (plugin, silence, 64);
        qvtest::pumpUntil ([&] { return plugin.getLatencySamples() == expected; });
        qvtest::dispatchPendingMessages();
    }
}

// Needs the plug-in's host parameters; enable once "master_lim" is a host parameter on this branch.
TEST (Vst3Latency, LimiterLookAheadIsReportedWhileOn)
{
    for (const auto& [rate, expected] : { std::pair { 44100.0, 44 }, { 48000.0, 48 }, { 96000.0, 96 } })
    {
        juce::String error;
        auto plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), rate, 64, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (rate, 64);

        renderPastThePoll (*plugin, 0);
        EXPECT_EQ (plugin->getLatencySamples(), 0) << rate;

        ASSERT_TRUE (qvhost::setParameter (*plugin, "master_lim", 1.0f));
        renderPastThePoll (*plugin, expected);
        EXPECT_EQ (plugin->getLatencySamples(), expected) << rate;

        ASSERT_TRUE (qvhost::setParameter (*plugin, "master_lim", 0.0f));
        renderPastThePoll (*plugin, 0);
        EXPECT_EQ (plugin->getLatencySamples(), 0) << rate;

        plugin->releaseResources();
    }
}
