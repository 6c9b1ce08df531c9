#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A linear gain ramp, sample by sample as the framework's linear SmoothedValue steps, whose fade keeps the
    time it has left when its length changes with the rate. Audio thread, but setLength(). */
class GainRamp
{
public:
    explicit GainRamp (float initial) noexcept : current (initial), target (initial) {}

    /** A fade's length; a fade under way ends as many seconds from now as it would have. */
    void setLength (int steps) noexcept
    {
        if (isSmoothing() && length > 0)
            retarget (juce::jmax (1, juce::roundToInt ((double) countdown * steps / length)));
        length = juce::jmax (1, steps);
    }

    /** Heads for value over a whole fade from the gain it has; at once when the length is not set. */
    void setTargetValue (float value) noexcept
    {
        if (value == target)
            return;
        target = value;
        retarget (length);
    }

    void setCurrentAndTargetValue (float value) noexcept
    {
        current = target = value;
        countdown = 0;
    }

    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }
    bool isSmoothing() const noexcept { return countdown > 0; }
    int remainingSteps() const noexcept { return countdown; }

    /** The first n samples of every channel of buffer times the gain, the ramp moving one step a sample. */
    void applyGain (juce::AudioBuffer<float>& buffer, int n) noexcept
    {
        if (! isSmoothing())
        {
            buffer.applyGain (0, n, target);
            return;
        }
        for (int i = 0; i < n; ++i)
        {
            const float gain = next();
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.getWritePointer (ch)[i] *= gain;
        }
    }

private:
    void retarget (int steps) noexcept
    {
        countdown = steps;
        step = (target - current) / (float) steps;
        if (steps <= 0 || current == target)
            setCurrentAndTargetValue (target);
    }

    float next() noexcept
    {
        if (! isSmoothing())
            return target;
        current = --countdown > 0 ? current + step : target;
        return current;
    }

    float current, target, step = 0.0f;
    int countdown = 0, length = 0;
};
