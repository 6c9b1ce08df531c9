#pragma once

#include <cmath>

/** A one-pole time constant: coefficient = exp(-1 / (sampleRate x time)). */
class EnvelopeDetector
{
public:
    virtual ~EnvelopeDetector() = default;

    virtual void setTime (float seconds) noexcept        { time = seconds; recalculate(); }
    virtual float getTime() const noexcept               { return time; }
    virtual void setSampleRate (float rate) noexcept     { sampleRate = rate; recalculate(); }
    virtual float getSampleRate() const noexcept         { return sampleRate; }
    virtual void recalculate() noexcept                  { coefficient = std::exp (-1.0f / (sampleRate * time)); }

    float getCoefficient() const noexcept { return coefficient; }

private:
    float sampleRate = 44100.0f, time = 0.0001f;
    float coefficient = std::exp (-1.0f / (44100.0f * 0.0001f));
};

/** The attack and release time constants of an envelope follower. */
class EnvFollower
{
public:
    virtual ~EnvFollower() = default;

    virtual void setAttack (float seconds) noexcept      { attack.setTime (seconds); }
    virtual float getAttack() const noexcept             { return attack.getTime(); }
    virtual void setRelease (float seconds) noexcept     { release.setTime (seconds); }
    virtual float getRelease() const noexcept            { return release.getTime(); }
    virtual void setSampleRate (float rate) noexcept     { attack.setSampleRate (rate); release.setSampleRate (rate); }
    virtual float getSampleRate() const noexcept         { return attack.getSampleRate(); }

    float attackCoefficient() const noexcept  { return attack.getCoefficient(); }
    float releaseCoefficient() const noexcept { return release.getCoefficient(); }

private:
    EnvelopeDetector attack, release;
};
