#pragma once

#include <cmath>

/** One time constant of an envelope follower: a time, a sample rate and the one-pole coefficient made
    from them. Subclasses choose how the coefficient follows from the time. */
class EnvDetectorForLimiter
{
public:
    EnvDetectorForLimiter (float seconds, float rate)
        : sampleRate (rate <= 0.0f ? 44100.0f : rate), time (seconds), coefficient (naturalCoefficient())
    {
    }

    virtual ~EnvDetectorForLimiter() = default;

    void setTime (float seconds) noexcept       { time = seconds; recalculate(); }
    float getTime() const noexcept              { return time; }
    void setSampleRate (float rate) noexcept    { sampleRate = rate; recalculate(); }
    float getSampleRate() const noexcept        { return sampleRate; }
    float getCoefficient() const noexcept       { return coefficient; }

    /** exp(-1 / (time x rate)): one time constant per `time`. */
    virtual void recalculate() noexcept         { coefficient = naturalCoefficient(); }

protected:
    float sampleRate, time, coefficient;

private:
    float naturalCoefficient() const noexcept
    {
        const double c = std::exp (-1.0 / ((double) time * (double) sampleRate));
        return std::isfinite (c) ? (float) c : 0.97f;
    }
};
