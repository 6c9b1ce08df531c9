#pragma once

#include "GainRamp.h"
#include "../../engine/params/DelayModeParams.h"

/** The output's gain on the state road, and the road's phases, which it tells apart:
    - open: full gain, nothing on the road;
    - fadingOut: a state has come in; the output fades to silence over fadeSeconds from the level it has;
    - silent: faded out: the engine may switch its sound here, unheard, and the output stays silent until
      it has switched to a whole state;
    - fadingIn: after the switch, silent until what the switch cleared reaches the output (the look-ahead's
      latency), then rising to full gain over fadeSeconds.

    Audio thread, but prepare(), which the host calls between blocks. */
class OutputGate
{
public:
    static constexpr float fadeSeconds = DelayModeParams::fadeInSeconds;   // the delay's record fade too

    enum class Phase { open, fadingOut, silent, fadingIn };

    /** The fade's length follows the rate; the gain, where it is heading, the time a fade has left and a
        fade-in held for the look-ahead go on where they were, so a re-preparation is never heard as a jump. */
    void prepare (double sampleRate) noexcept;

    /** A new stream begins (the stream before it is gone): full gain at once, nothing heard yet. */
    void startStream() noexcept;

    Phase getPhase() const noexcept
    {
        if (heldSamples > 0)
            return Phase::fadingIn;
        if (ramp.getTargetValue() == 0.0f)
            return ramp.getCurrentValue() == 0.0f ? Phase::silent : Phase::fadingOut;
        return ramp.isSmoothing() ? Phase::fadingIn : Phase::open;
    }

    /** The output is at full gain and nothing has been heard since the stream began: a switch here may
        open at once, unheard. */
    bool mayOpenAtOnce() const noexcept { return ! heard && getPhase() == Phase::open; }

    /** Fades out from the level the output has (a fade-in under way turns back); already fading out or
        silent, nothing changes. */
    void fadeOut() noexcept;

    /** From silence: holds the output silent for latency more samples, then fades in. */
    void fadeIn (int latency) noexcept;

    /** Full gain at once: for a switch before anything was heard. */
    void openAtOnce() noexcept;

    /** Silent at once: only where nothing has been heard since the stream began. */
    void closeAtOnce() noexcept;

    /** The samples applied since the output fell silent on the road (since the fade-out that led there)
        come to at least seconds of audio. */
    bool hasBeenSilentFor (double seconds) const noexcept { return silentSamples >= seconds * rate; }

    /** Of the next n samples, how many run before a fade-out reaches silence (all n when it is not fading
        out); at least 1. */
    int samplesToSilence (int n) const noexcept;

    /** Applies the gain to the first n samples of every channel of buffer. */
    void apply (juce::AudioBuffer<float>& buffer, int n) noexcept;

    const GainRamp& getRamp() const noexcept { return ramp; }

private:
    GainRamp ramp { 1.0f };
    double rate = 44100.0;
    int heldSamples = 0;          // a fade-in starts rising after these
    double silentSamples = 0.0;   // applied silent since the last fade-out began
    bool heard = false;           // a block has sounded since the stream began
};
