#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include "tools/common/MessageLoopWaits.h"

/** A small headless host on JUCE's own plug-in hosting, for the tools and the tests. */
namespace qvhost
{
    /** Loads the first plug-in type found in a VST3 bundle. Message thread. */
    std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle, double sampleRate, int blockSize,
                                                         juce::String& error, juce::PluginDescription* description = nullptr);

    /** Loads the first plug-in type in a file: a VST3 bundle, or a legacy-interface .so when the host
        was built with JUCE_PLUGINHOST_VST. Message thread. */
    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& file, double sampleRate, int blockSize,
                                                           juce::String& error, juce::PluginDescription* description = nullptr);

    /** A readable summary: name, vendor, version, category, buses, parameter count, latency. */
    juce::String describe (const juce::PluginDescription& description, juce::AudioPluginInstance& plugin);

    /** A play head that reports a steady tempo and position while "playing". */
    class SteadyPlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override;
        double bpm = 120.0, sampleRate = 44100.0;
        bool playing = true;
        juce::int64 samplePosition = 0;
    };

    /** Runs input through the plug-in block by block (main input channels first, then the side chain)
        and returns the main output. The plug-in must be prepared. */
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                     int blockSize, const juce::AudioBuffer<float>* sideChain = nullptr,
                                     SteadyPlayHead* playHead = nullptr);

    bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate);
    bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);

    /** A short stereo test signal: a decaying pluck every half second. */
    juce::AudioBuffer<float> makeDemoSignal (double sampleRate, double seconds);

    /** Sets a parameter by ID to a normalised value 0..1. Returns false for an unknown ID. */
    bool setParameter (juce::AudioPluginInstance& plugin, const juce::String& id, float normalisedValue);

    /** The hosted parameter with this ID, or nullptr. */
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id);

    /** The plug-in's own state element as text, found by its block's magic number in what the host saved
        (for a VST3, inside the component state); empty when there is none. */
    juce::String embeddedStateText (const juce::MemoryBlock& saved);

    /** The same, from the state the plug-in gives the host now. */
    juce::String stateText (juce::AudioPluginInstance& plugin);

    /** The bound of every wait for a state that the plug-in's or the host's timers, threads or the X server
        bring about: long enough for a loaded machine. The waits return as soon as the state holds. */
    constexpr int waitBoundMs = qvwait::waitBoundMs;

    /** Runs the message loop for the given time (timers, async updates): paces a poll; a result never
        depends on it. Message thread. */
    void pumpMessages (int milliseconds);

    /** Runs the message loop until condition holds, checked after every message, or the time-out passes;
        returns condition(). Message thread. */
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = waitBoundMs);

    /** Runs every message posted so far, and those they post in turn, until the queue is empty. Timers
        are not waited for. Message thread. */
    void dispatchPendingMessages();

    /** Runs the message loop until every timer of 500 ms or less that the plug-in started before the call
        has fired, however slow the machine, and leaves the plug-in as it was. The plug-in's timers run in
        its own copy of the framework, which no timer of the host's is ordered with; but every instance
        loaded from one file shares that copy, whose timers fire in the order they fall due, and the
        plug-in marks its preset modified ("*" after the name in its state) 500 ms after a parameter
        change. So the call loads a hidden instance of its own from the same file, changes that one's
        spare parameter ("delaymix"), waits for that one's mark and lets it go. Returns whether the mark
        showed. Message thread. */
    bool pumpUntilPluginTimersDue (juce::AudioPluginInstance& plugin);
}
