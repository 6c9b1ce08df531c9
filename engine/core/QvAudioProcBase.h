#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

/** An AudioProcessor used as a plain container by the main engine: it is never handed to a host,
    so the framework's pure virtual operations only get neutral bodies. */
class QvAudioProcBase : public juce::AudioProcessor
{
public:
    QvAudioProcBase() = default;

    const juce::String getName() const override                         { return {}; }
    void prepareToPlay (double, int) override                           {}
    void releaseResources() override                                    {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override                        { return 0.0; }
    bool acceptsMidi() const override                                   { return false; }
    bool producesMidi() const override                                  { return false; }
    juce::AudioProcessorEditor* createEditor() override                 { return nullptr; }
    bool hasEditor() const override                                     { return false; }
    int getNumPrograms() override                                       { return 1; }
    int getCurrentProgram() override                                    { return 0; }
    void setCurrentProgram (int) override                               {}
    const juce::String getProgramName (int) override                    { return {}; }
    void changeProgramName (int, const juce::String&) override          {}
    void getStateInformation (juce::MemoryBlock&) override              {}
    void setStateInformation (const void*, int) override                {}

    virtual void hookA (int) {}
    virtual void hookB (int) {}
    virtual void parameterChanged (const juce::String&, float) {}
    virtual void setBpm (float bpm) { tempo = bpm; }

protected:
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    double tempo = 10.0;
    bool loopEndPending = false;
    bool stopped = false;
    float lastPosition = -1.0f;
};
