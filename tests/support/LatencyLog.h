#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

namespace qvtest
{
    /** Every latency a processor announces to its host, in order. */
    struct LatencyLog : juce::AudioProcessorListener
    {
        std::vector<int> seen;
        void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                seen.push_back (p->getLatencySamples());
        }
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    };
}
