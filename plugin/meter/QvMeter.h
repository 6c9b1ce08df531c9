#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** A 16-segment level meter fed with output samples by the audio thread. */
class QvMeter : public juce::Component
{
public:
    QvMeter();

    /** Audio thread: copies up to the buffer's size of samples under the point-buffer lock. */
    void pushPoints (const float* samples, int numSamples) noexcept;

    /** Takes the collected samples (under the lock) and returns how many there were. */
    int takePoints (float* dest, int maxSamples) noexcept;

private:
    static constexpr int bufferSize = 8192;
    juce::CriticalSection pointLock;
    juce::HeapBlock<float> points;
    int numPoints = 0;
};
