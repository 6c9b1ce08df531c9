#pragma once

#include "plugin/PluginProcessor.h"
#include <gtest/gtest.h>

namespace qvtest
{
    /** Runs a buffer (main channels, then side chain) through a processor in blocks of blockSize. */
    inline void runBlocks (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer, int blockSize)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            p.processBlock (view, midi);
        }
    }

    /** A host's timeline: where it is in samples, playing or standing still. runBlocks moves it on by each
        call's length while it plays; a test sets position to start elsewhere (an audio editor's next
        render starts again at 0). */
    struct Timeline : juce::AudioPlayHead
    {
        juce::int64 position = 0;
        bool playing = true;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setTimeInSamples (position);
            info.setIsPlaying (playing);
            return info;
        }
    };

    /** runBlocks with p's play head a timeline, which moves on by each call while it plays. */
    inline void runBlocks (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer, int blockSize, Timeline& timeline)
    {
        p.setPlayHead (&timeline);
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            p.processBlock (view, midi);
            if (timeline.playing)
                timeline.position += n;
        }
    }

    /** Fires the processor's message-thread tick by hand, as it fires every 50 ms: it tells the host
        a latency the blocks took, among its jobs. */
    inline void runTick (QvtesselAudioProcessor& p)
    {
        p.getMessageThreadTick().timerCallback();
    }

    /** Fires one of the processor's timer jobs by hand when its timer runs, as the message thread fires
        it once it falls due. */
    inline void fireIfRunning (QvtesselAudioProcessor& p, QvtesselAudioProcessor::TimerJob job)
    {
        if (p.juce::MultiTimer::isTimerRunning (job))
            p.timerCallback (job);
    }

    /** Applies the rest of a state handed over (its name, the editor's tree) as the message thread does
        when its job falls due: a door on the message thread applies it itself, one on another thread
        leaves it to the job. */
    inline void applyPendingRest (QvtesselAudioProcessor& p)
    {
        fireIfRunning (p, QvtesselAudioProcessor::applyStateTimer);
    }

    /** A buffer of the given channels filled with one value. */
    inline juce::AudioBuffer<float> constantBuffer (int channels, int samples, float value);

    /** Runs one silent block through p (prepared at 48 kHz in blocks of 512 first, if it never was), so
        that something has been heard since the preparation: the sound of a state handed over now follows
        by the fade, not at once at full gain. */
    inline void playOneBlock (QvtesselAudioProcessor& p)
    {
        if (p.getProcessSpec().maximumBlockSize == 0)
            p.prepareToPlay (48000.0, 512);
        auto b = constantBuffer (3, 512, 0.0f);
        runBlocks (p, b, 512);
    }

    /** Sets parameter id to a raw value as a host or a control does: the value is stored, and the engine
        takes it at the start of the next block. */
    inline void setRaw (QvtesselAudioProcessor& p, const juce::String& id, float value)
    {
        p.setParameterByIndex (value, p.indexOfParameter (id));
    }

    /** Runs one silent sample through p (prepared at 48 kHz in blocks of 512 first, if it never was): the
        engine takes the parameters changed since, as a block does before it runs. */
    inline void takeChanges (QvtesselAudioProcessor& p)
    {
        if (p.getProcessSpec().maximumBlockSize == 0)
            p.prepareToPlay (48000.0, 512);
        auto b = constantBuffer (3, 1, 0.0f);
        runBlocks (p, b, 1);
    }

    /** A buffer of the given channels filled with one value. */
    inline juce::AudioBuffer<float> constantBuffer (int channels, int samples, float value)
    {
        juce::AudioBuffer<float> b (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, samples);
        return b;
    }
}
