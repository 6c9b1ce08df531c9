#pragma once

#include "FadeOutWait.h"
#include "OutputSilence.h"
#include "StateHandOver.h"
#include "../../engine/params/DelayModeParams.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <optional>
#include <utility>

/** The output's gain on the state road. From a state's door the output fades to silence over fadeSeconds
    and stays silent until that state's own fade-in; the fade-in starts once what the buffer clear changed
    reaches the output (the latency of the look-ahead later). The blocks tell the road when they have
    faded the output out, so a state is applied only where it is not heard. Where the silence has been
    given up for a state (its application did not come within the road's bound), the output plays on.

    Audio thread, but prepare(), which the host calls between blocks. */
class OutputGate
{
public:
    static constexpr float fadeSeconds = DelayModeParams::fadeInSeconds;   // the delay's record fade too

    /** How a fade-in taken by a block starts, which tells what it clears. */
    enum class FadeInStart
    {
        none,         // no fade-in taken
        fromLevel,    // fades in from the gain the output has, after the buffer clear
        atFullGain    // nothing was heard since the preparation: every stage starts afresh at full gain
    };

    /** The fade's length follows the rate; the gain, where it is heading and a fade-in held for the
        look-ahead go on where they were, so a re-preparation is never heard as a jump. */
    void prepare (double sampleRate) noexcept;

    /** Start of a block: follows the road. latency: the samples by which the output lags what the engine
        takes in, so a fade-in taken now starts rising that much later. Returns the fade-in it took. */
    FadeInStart beginBlock (StateHandOver& road, const OutputSilence& silence, int latency) noexcept;

    /** Applies the gain to the first n samples of every channel of buffer. */
    void apply (juce::AudioBuffer<float>& buffer, int n) noexcept;

    /** End of a block: tells the road when the output ended silent and is held so. In real time, a
        silence held for the road's bound is given up, unless the message thread has claimed it. */
    void endBlock (OutputSilence& silence, bool realtime) noexcept;

    /** Of the next n samples, how many run before a fade-out reaches silence (all n when it is not fading
        out); at least 1. */
    int samplesToSilence (int n) const noexcept;

    /** Silent and held so. */
    bool isClosedAndSilent() const noexcept;

    const juce::SmoothedValue<float>& getRamp() const noexcept { return ramp; }

private:
    /** The fade's ramp, which tells how many steps it has left. */
    struct Ramp : juce::SmoothedValue<float>
    {
        using juce::SmoothedValue<float>::SmoothedValue;
        int remainingSteps() const noexcept { return countdown; }
    };

    Ramp ramp { 1.0f };
    int heldSamples = 0;                 // the fade-in taken starts rising after these
    std::uint32_t statesAtBlockStart = 0;
    std::uint32_t fadedInAfter = 0;      // the states handed over before the last fade-in taken
    bool heardSincePrepare = false;      // a block has sounded since the host prepared the plug-in
    bool atOnceUnderWay = false;         // this block began while its states were being applied at their door
    std::optional<std::uint32_t> heardDuringAtOnce;   // the states the last block that sounded began so for
    std::optional<std::uint32_t> markedFor;    // the states the last block marked the output faded out for
    double silentSamples = 0.0;          // how long the output has been held silent
    double holdLimitSamples = 0.0;       // the road's bound at the prepared rate
};
