// The host sees the limiter's look-ahead as the plug-in's latency while "master_lim" is on, and 0 when off.
#include "PluginHost.h"
#include "support/LatencyLog.h"
#include "plugin/params/ParamDefTable.h"
#include "support/MessagePump.h"
#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace
{
    /** Renders a few hundred blocks, then lets the latency announcement reach the host on the message
        thread: until the expected latency arrives (a loaded machine may be slow to deliver it) and every
        message sent by then has run. */
    void renderPastThePoll (juce::AudioPluginInstance& plugin, int expected)
    {
        juce::AudioBuffer<float> silence (2, 257 * 64);
        silence.clear();
        qvhost::render (plugin, silence, 64);
        qvtest::pumpUntil ([&] { return plugin.getLatencySamples() == expected; });
        qvtest::dispatchPendingMessages();
    }

    const char* const formats[] = { QV_VST3_BUNDLE, QV_VST2_PLUGIN };

    struct Rate { double rate; int lookAhead; };
    const Rate rates[] = { { 44100.0, 44 }, { 48000.0, 48 } };

    void renderBlocks (juce::AudioPluginInstance& plugin, int blocks)
    {
        juce::AudioBuffer<float> silence (2, 64 * blocks);
        silence.clear();
        qvhost::render (plugin, silence, 64);
    }

    /** A host parameter by its ID's index, which both formats keep. */
    juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& plugin, const char* id)
    {
        ParamDefTable table;
        table.build();
        return plugin.getParameters()[table.indexOf (id)];
    }

    bool stateHoldsTheLimiterOn (juce::AudioPluginInstance& plugin)
    {
        const auto state = juce::parseXML (qvhost::stateText (plugin));
        return state != nullptr && state->getDoubleAttribute ("master_lim") == 1.0;
    }

    /** The state a host saved from an instance bypassed with the limiter on. */
    juce::MemoryBlock savedBypassedWithTheLimiterOn (const char* format)
    {
        juce::String error;
        auto donor = qvhost::loadPlugin (juce::File (format), 48000.0, 64, error);
        juce::MemoryBlock saved;
        if (donor == nullptr)
        {
            ADD_FAILURE() << error;
            return saved;
        }
        parameter (*donor, "master_lim")->setValueNotifyingHost (1.0f);
        parameter (*donor, "master_byp")->setValueNotifyingHost (1.0f);
        if (! qvhost::pumpUntil ([&] { return stateHoldsTheLimiterOn (*donor); }))
            ADD_FAILURE() << "the donor's state never held the limiter on";
        donor->getStateInformation (saved);
        return saved;
    }

    /** The latency a host reads from the plug-in itself: a VST3 host asks the component's audio
        processor (JUCE's hosting keeps what it read before activating and follows the announcements);
        a legacy-interface host reads the effect's initial delay, which JUCE's hosting takes on activation. */
    int latencyReadFromThePlugin (juce::AudioPluginInstance& plugin)
    {
        struct Reader : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override
            {
                Steinberg::Vst::IAudioProcessor* processor = nullptr;
                auto* component = client.getIComponentPtr();
                if (component != nullptr
                    && component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, (void**) &processor) == Steinberg::kResultOk)
                {
                    latency = (int) processor->getLatencySamples();
                    processor->release();
                }
            }
            int latency = -1;
        } reader;
        plugin.getExtensions (reader);
        return reader.latency >= 0 ? reader.latency : plugin.getLatencySamples();
    }

    /** Plays a stream of distinct values block by block, keeping what went in and what came out. */
    struct Stream
    {
        explicit Stream (juce::AudioPluginInstance& p) : plugin (p) {}

        /** Plays one block; true when its output is the input lookAhead samples before, sample for sample. */
        bool playDelayedBy (int lookAhead)
        {
            juce::AudioBuffer<float> block (2, 64);
            for (int i = 0; i < 64; ++i)
            {
                const float x = random.nextFloat() - 0.5f;
                block.setSample (0, i, x);
                block.setSample (1, i, -x);
                input.push_back (x);
            }
            const auto out = qvhost::render (plugin, block, 64);
            bool delayed = true;
            for (int i = 0; i < 64; ++i)
            {
                const auto from = (int) input.size() - 64 + i - lookAhead;
                const float expected = from >= 0 ? input[(size_t) from] : 0.0f;
                delayed = delayed && out.getSample (0, i) == expected && out.getSample (1, i) == -expected;
            }
            return delayed;
        }

        juce::AudioPluginInstance& plugin;
        juce::Random random { 7 };
        std::vector<float> input;
    };
}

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

// A host restores a session: it hands the saved state over and activates the plug-in at once, before the
// plug-in applies the rest of the state on its message thread. The latency it reads on activation is
// already the look-ahead and the host's own copy follows at once; applying the rest tells the host no
// other value. Nothing was heard since the preparation, so the state plays from the first block, with no
// fade: the bypassed output is the input delayed by that latency, sample for sample.
TEST (HostLatency, ActivationRightAfterAStateWithTheLimiterOnReadsTheLookAhead)
{
    for (const auto& format : formats)
    {
        SCOPED_TRACE (format);
        const auto saved = savedBypassedWithTheLimiterOn (format);
        ASSERT_GT (saved.getSize(), 0u);

        for (const auto& r : rates)
        {
            SCOPED_TRACE (r.rate);
            juce::String error;
            auto plugin = qvhost::loadPlugin (juce::File (format), r.rate, 64, error);
            ASSERT_NE (plugin, nullptr) << error;
            qvtest::LatencyLog log;
            plugin->addListener (&log);

            plugin->setStateInformation (saved.getData(), (int) saved.getSize());
            plugin->prepareToPlay (r.rate, 64);
            EXPECT_EQ (latencyReadFromThePlugin (*plugin), r.lookAhead) << "right after activation";
            EXPECT_TRUE (qvhost::pumpUntil ([&] { return plugin->getLatencySamples() == r.lookAhead; }));

            Stream stream (*plugin);
            EXPECT_TRUE (stateHoldsTheLimiterOn (*plugin));
            for (int block = 0; block < 8; ++block)
                EXPECT_TRUE (stream.playDelayedBy (r.lookAhead)) << block;
            EXPECT_TRUE (qvhost::pumpUntilPluginTimersDue (*plugin));
            for (int block = 8; block < 16; ++block)
                EXPECT_TRUE (stream.playDelayedBy (r.lookAhead)) << block;
            qvtest::dispatchPendingMessages();

            EXPECT_EQ (plugin->getLatencySamples(), r.lookAhead);
            for (int seen : log.seen)
                EXPECT_EQ (seen, r.lookAhead) << "the host was told another latency";
            plugin->removeListener (&log);
            plugin->releaseResources();
        }
    }
}

// The blocks after a limiter switch run with its latency, and the plug-in's message thread tells the host
// at its next tick. Nothing is rendered while the test waits, so only a latency those two blocks took can
// arrive.
TEST (HostLatency, LimiterSwitchedByAParameterIsReportedOnceBlocksRanWithIt)
{
    for (const auto& format : formats)
    {
        SCOPED_TRACE (format);
        juce::String error;
        auto plugin = qvhost::loadPlugin (juce::File (format), 48000.0, 64, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (48000.0, 64);
        renderBlocks (*plugin, 1);
        EXPECT_EQ (plugin->getLatencySamples(), 0);

        for (const auto& [value, expected] : { std::pair { 1.0f, 48 }, { 0.0f, 0 }, { 1.0f, 48 } })
        {
            parameter (*plugin, "master_lim")->setValueNotifyingHost (value);
            renderBlocks (*plugin, 2);
            EXPECT_TRUE (qvhost::pumpUntil ([&] { return plugin->getLatencySamples() == expected; })) << value;
        }
        plugin->releaseResources();
    }
}
