#pragma once

#include <cmath>

/** One-pole filter in trapezoidal (zero-delay feedback) form with one state per channel.
    lowPass and highPass share the coefficient; each filter object is used for one of them. */
class DelayLineFilter
{
public:
    void setSampleRate (double sampleRate) noexcept   { rate = sampleRate < 1000.0 ? 1000.0 : sampleRate; }

    /** G = t / (1 + t) with t = tan(pi * cutoff / sampleRate). */
    void setCutoff (float hz) noexcept
    {
        const auto t = (float) std::tan (pi * (double) hz / rate);
        g = t / (1.0f + t);
    }

    void resetStates() noexcept  { states[0] = states[1] = 0.0f; }

    float lowPass (float x, int ch) noexcept
    {
        auto& s = states[ch];
        const float v = (x - s) * g;
        const float y = s + v;
        s = y + v;
        return y;
    }

    float highPass (float x, int ch) noexcept  { return x - lowPass (x, ch); }

    /** One channel's coefficient and state as plain values, so a block loop keeps them in registers
        (the line writes could otherwise alias the state); store() puts the state back. Same arithmetic. */
    struct Channel
    {
        float g, s;

        float lowPass (float x) noexcept
        {
            const float v = (x - s) * g;
            const float y = s + v;
            s = y + v;
            return y;
        }

        float highPass (float x) noexcept  { return x - lowPass (x); }
    };

    Channel channel (int ch) const noexcept         { return { g, states[ch] }; }
    void store (int ch, const Channel& c) noexcept  { states[ch] = c.s; }

private:
    static constexpr double pi = 3.14159265358979323846;
    double rate = 44100.0;
    float g = 0.0f;
    float states[2] {};
};
