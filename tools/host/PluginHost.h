#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_formats/juce_audio_formats.h>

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

    /** Runs the message loop for the given time (timers, async updates). Message thread. */
    void pumpMessages (int milliseconds);
}
