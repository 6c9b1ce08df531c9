#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

namespace qvtest
{
    /** Every latency a processor announces to its host, in order. Attached as the plug-in wrappers
        attach theirs: like them, it answers an announcement by posting a message to the message thread
        (which locks and allocates), so a test also sees where the processor announces from. */
    struct LatencyLog : juce::AudioProcessorListener, private juce::AsyncUpdater
    {
        ~LatencyLog() override { cancelPendingUpdate(); }

        std::vector<int> seen;
        void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
            {
                seen.push_back (p->getLatencySamples());
                triggerAsyncUpdate();
            }
        }
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    private:
        void handleAsyncUpdate() override {}
    };
}
