#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** A component that collects samples pushed from the audio thread and analyses them on a time-slice
    thread that someone else owns and serves it from.

    Threads: the audio thread pushes (trying the point-buffer lock, never waiting for it, no
    allocation); the time-slice thread
    calls useTimeSlice, which runs analysePoints under the same lock when points have arrived; the
    message thread runs the timer and painting. */
class QvGraphComp : public juce::Component,
                    public juce::TimeSliceClient,
                    public juce::Timer
{
public:
    static constexpr int initialCapacity = 512;
    static constexpr int sliceIntervalMs = 5;

    QvGraphComp();
    ~QvGraphComp() override;

    /** Time-slice thread, with the point-buffer lock held: analyse the first pointCount points. */
    virtual void analysePoints() = 0;

    /** Not for the audio thread (may grow the buffer): merges numChannels channels into the points,
        each point keeping the sample of largest magnitude with its sign (later channels win ties). */
    virtual void setPoints (const float* const* channels, int numSamples, int numChannels);

    /** Audio thread: replaces the points by the first min(numSamples, capacity) samples. Only tries
        the point-buffer lock: while another thread holds it the samples are dropped. Never allocates. */
    virtual void pushPoints (const float* samples, int numSamples) noexcept;

    /** Sets every current point to value. */
    virtual void fillPoints (float value);

    /** Copies up to maxPoints of the current points into dest and returns how many it copied.
        Reading leaves the points and their pending analysis as they are. */
    int copyPoints (float* dest, int maxPoints) const;

    /** Time-slice thread: analyses the points if any arrived since the last analysis. */
    int useTimeSlice() override;

    void timerCallback() override {}

protected:
    juce::CriticalSection pointLock;
    bool pointsPending = true;          // guarded by pointLock
    int capacity = initialCapacity;     // guarded by pointLock
    int pointCount = initialCapacity;   // guarded by pointLock
    juce::AudioBuffer<float> points;    // one channel of capacity samples, guarded by pointLock

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvGraphComp)
};
