#pragma once

// What a host around a state's call does and reads, for a plug-in loaded through JUCE's own hosting: its
// audio thread, and the parameters as the host holds them against another instance's or a state's.
#include "PluginHost.h"
#include "plugin/params/ParamDefTable.h"
#include <atomic>
#include <functional>
#include <thread>

namespace qvtest
{
    /** Plays blocks of a steady signal through a prepared plug-in from construction until it goes, one block
        per block's length (real time) or as fast as the plug-in allows (offline). */
    class HostAudioThread
    {
    public:
        HostAudioThread (juce::AudioPluginInstance& plugin, int blockSize, bool paced)
            : thread ([this, &plugin, blockSize, paced]
              {
                  juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
                  juce::MidiBuffer midi;
                  const auto period = std::chrono::duration<double> (blockSize / plugin.getSampleRate());
                  auto next = std::chrono::steady_clock::now();
                  while (! stopping)
                  {
                      buffer.clear();
                      for (int i = 0; i < blockSize; ++i)
                      {
                          buffer.setSample (0, i, 0.25f);
                          buffer.setSample (1, i, -0.25f);
                      }
                      plugin.processBlock (buffer, midi);
                      ++played;
                      if (paced)
                          std::this_thread::sleep_until (next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period));
                  }
              })
        {
        }

        ~HostAudioThread()
        {
            stopping = true;
            thread.join();
        }

        /** Runs the message loop until n more blocks than now have been played, calling meanwhile() after
            each message. Message thread. */
        bool pumpUntilBlocks (int n, const std::function<void()>& meanwhile = [] {})
        {
            const int target = played.load() + n;
            return qvhost::pumpUntil ([&] { meanwhile(); return played.load() >= target; });
        }

    private:
        std::atomic<bool> stopping { false };
        std::atomic<int> played { 0 };
        std::thread thread;   // last: starts once the flags are there
    };

    /** The host-side parameters of plugin that do not hold the value reference's hold, one line each;
        empty when they all do. */
    inline juce::String parametersUnlike (juce::AudioPluginInstance& plugin, juce::AudioPluginInstance& reference)
    {
        const auto& ours = plugin.getParameters();
        const auto& theirs = reference.getParameters();
        juce::String unlike;
        for (int i = 0; i < ours.size(); ++i)
            if (i >= theirs.size() || std::abs (ours[i]->getValue() - theirs[i]->getValue()) > 1.0e-6f)
                unlike << i << " " << ours[i]->getName (64) << ": " << ours[i]->getValue() << ", not "
                       << (i < theirs.size() ? theirs[i]->getValue() : -1.0f) << "\n";
        return unlike;
    }

    /** The host-side parameters of plugin that do not hold the value the state in text gives them (its
        attribute, taken into the parameter's range as the plug-in takes it), one line each; empty when
        they all do. A parameter the state has no attribute for is left out. */
    inline juce::String parametersUnlikeState (juce::AudioPluginInstance& plugin, const juce::String& text)
    {
        static const auto table = [] { ParamDefTable t; t.build(); return t; }();
        const auto state = juce::parseXML (text);
        if (state == nullptr)
            return "the state does not parse";
        const auto& parameters = plugin.getParameters();
        if (parameters.size() != ParamIndex::count)
            return "the host holds " + juce::String (parameters.size()) + " parameters";

        juce::String unlike;
        for (int i = 0; i < ParamIndex::count; ++i)
        {
            if (! state->hasAttribute (table.getId (i)))
                continue;
            const auto range = table.getRange (i);
            const float expected = range.convertTo0to1 (range.convertFrom0to1 (range.convertTo0to1 ((float) state->getDoubleAttribute (table.getId (i)))));
            if (std::abs (parameters[i]->getValue() - expected) > 1.0e-5f)
                unlike << i << " " << table.getId (i) << ": " << parameters[i]->getValue() << ", not " << expected << "\n";
        }
        return unlike;
    }
}
