#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The bypassed output: the input delayed by the latency the host compensates, so a bypassed track stays
    in time with the rest of the session. It remembers the last samples of every block's input, bypassed
    or not, so the delayed input is there the moment the bypass (or a latency) switches on. */
class BypassDelay
{
public:
    /** Host thread: sizes a ring of maxDelay samples per channel (allocates) and clears it. */
    void prepare (int numChannels, int maxDelay);

    /** Audio thread: forgets the input remembered (a new stream), as prepare() leaves it. */
    void clear() noexcept;

    /** The longest delay process() gives. */
    int getMaxDelay() const noexcept { return ring.getNumSamples(); }

    /** Audio thread: remembers the last samples of the block's input (the first numChannels channels). */
    void push (const juce::AudioBuffer<float>& input, int numChannels, int numSamples) noexcept;

    /** Audio thread: output becomes input delayed by delay samples (kept within 0..getMaxDelay(); 0 gives
        an exact copy), and the input is remembered. input and output must not share memory. */
    void process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                  int numChannels, int numSamples, int delay) noexcept;

private:
    juce::AudioBuffer<float> ring;
    int writeIndex = 0;   // where the next remembered sample goes; the oldest sample is there
};
