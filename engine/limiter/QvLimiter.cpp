#include "QvLimiter.h"

void QvLimiter::FastEnvelope::recalculate() noexcept
{
    const float exponent = 1.0f / (time * sampleRate);
    const double c = std::pow ((double) 0.01f, (double) exponent);
    coefficient = std::isfinite (c) ? (float) c : 0.009f;
}

QvLimiter::QvLimiter()
{
    setDefaults();
}

void QvLimiter::setDefaults()
{
    spec = { 1000.0, 10, 2 };
    attackEnvelope.setSampleRate (1000.0f);
    releaseEnvelope.setSampleRate (1000.0f);
    setAttackTime (0.001f);
    setReleaseTime (0.01f);
    reset();
}

void QvLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    attackEnvelope.setSampleRate ((float) spec.sampleRate);
    releaseEnvelope.setSampleRate ((float) spec.sampleRate);

    const size_t n = juce::jmax ((size_t) ringSize, (size_t) spec.maximumBlockSize);
    inputCopy = juce::dsp::AudioBlock<float> (inputStorage, 2, n);
    delayLines = juce::dsp::AudioBlock<float> (delayStorage, juce::jmax ((size_t) 1, (size_t) spec.numChannels), ringSize);
    level = juce::dsp::AudioBlock<float> (levelStorage, 1, n);
    gains = juce::dsp::AudioBlock<float> (gainStorage, 1, n);
    reset();
}

void QvLimiter::reset()
{
    // The copy, level and gain buffers are written before each block reads them: only the delay lines
    // hold what came before.
    delayLines.clear();
    windowFront = windowCount = 0;
    sampleNumber = 0;
    rested = false;
    heldPeak = envelope = ceiling;
    writeIndex = 0;
}

void QvLimiter::setAttackTime (float seconds) noexcept
{
    // A look-ahead of 0 would read the sample written a whole ring earlier.
    lookAhead = juce::jlimit (1, ringSize - 1, (int) (attackEnvelope.getSampleRate() * seconds));
    attackEnvelope.setTime (seconds);
}

void QvLimiter::setCeilingDb (float dB) noexcept
{
    ceilingDb = dB;
    ceiling = dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

void QvLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    const size_t numChannels = juce::jmin (block.getNumChannels(), (size_t) 2, delayLines.getNumChannels());
    const size_t chunk = level.getNumSamples();
    if (numChannels == 0 || chunk == 0)
        return;

    for (size_t start = 0; start < block.getNumSamples(); start += chunk)
    {
        const size_t n = juce::jmin (chunk, block.getNumSamples() - start);
        auto* peak = level.getChannelPointer (0);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* copy = inputCopy.getChannelPointer (ch);
            juce::FloatVectorOperations::copy (copy, block.getChannelPointer (ch) + start, (int) n);
            if (ch == 0)
                juce::FloatVectorOperations::abs (peak, copy, (int) n);
            else
                for (size_t i = 0; i < n; ++i)
                    peak[i] = juce::jmax (peak[i], std::abs (copy[i]));
        }

        const bool unity = computeGains (block, start, n, numChannels);
        rested = unity;

        // A bypassed context keeps the delay (and so the latency) but not the gain.
        if (! context.isBypassed && ! unity)
            for (size_t ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::multiply (block.getChannelPointer (ch) + start, gains.getChannelPointer (0), (int) n);
    }
}

float QvLimiter::pushWindow (float x) noexcept
{
    constexpr int mask = ringSize - 1;

    while (windowCount > 0 && sampleNumber - windowTimes[(size_t) windowFront] > (juce::uint32) lookAhead)
    {
        windowFront = (windowFront + 1) & mask;
        --windowCount;
    }

    while (windowCount > 0 && windowValues[(size_t) ((windowFront + windowCount - 1) & mask)] <= x)
        --windowCount;

    const auto back = (size_t) ((windowFront + windowCount) & mask);
    windowValues[back] = x;
    windowTimes[back] = sampleNumber++;
    ++windowCount;

    return windowValues[(size_t) windowFront];
}

bool QvLimiter::isRestingThrough (const float* peak, size_t numSamples) const noexcept
{
    // The envelope sits on the ceiling and every level in the window is the ceiling: with no level of the
    // block above it, every sample's held peak and envelope stay the ceiling and every gain is 1.
    if (envelope != ceiling || heldPeak != ceiling || (windowCount > 0 && windowValues[(size_t) windowFront] != ceiling))
        return false;

    int above = 0;
    for (size_t i = 0; i < numSamples; ++i)
        above |= peak[i] > ceiling ? 1 : 0;
    return above == 0;
}

void QvLimiter::delayThrough (juce::dsp::AudioBlock<float>& block, size_t start, size_t numSamples, size_t numChannels) noexcept
{
    // Sample i leaves as the input of sample i - lookAhead: from the ring for the first lookAhead samples,
    // from the block's own input after them. The ring then keeps the newest inputs. (A ring entry is
    // rewritten only a whole ring later, so this is what reading and writing sample by sample gives.)
    constexpr int mask = ringSize - 1;
    const int n = (int) numSamples;
    const int fromRing = juce::jmin (n, lookAhead);
    const int firstKept = juce::jmax (0, n - ringSize);
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* line = delayLines.getChannelPointer (ch);
        const auto* in = inputCopy.getChannelPointer (ch);
        auto* out = block.getChannelPointer (ch) + start;

        for (int i = 0; i < fromRing; ++i)
            out[i] = line[(writeIndex - lookAhead + i) & mask];
        if (n > lookAhead)
            std::copy (in, in + (n - lookAhead), out + lookAhead);
        for (int i = firstKept; i < n; ++i)
            line[(writeIndex + i) & mask] = in[i];
    }
    writeIndex = (writeIndex + n) & mask;
}

void QvLimiter::delayOnly (juce::dsp::AudioBlock<float>& block, size_t start, size_t numSamples, size_t numChannels) noexcept
{
    delayThrough (block, start, numSamples, numChannels);

    // What pushing the ceiling numSamples times leaves in the window: the last one alone.
    windowFront = 0;
    windowCount = 1;
    windowValues[0] = ceiling;
    windowTimes[0] = sampleNumber + (juce::uint32) numSamples - 1;
    sampleNumber += (juce::uint32) numSamples;
}

bool QvLimiter::computeGains (juce::dsp::AudioBlock<float>& block, size_t start, size_t numSamples, size_t numChannels) noexcept
{
    const auto* peak = level.getChannelPointer (0);
    auto* gain = gains.getChannelPointer (0);

    if (fastPaths && numSamples > 0 && isRestingThrough (peak, numSamples))
    {
        delayOnly (block, start, numSamples, numChannels);
        return true;
    }

    const float attack = attackEnvelope.getCoefficient();
    const float release = releaseEnvelope.getCoefficient();
    float env = envelope;

    // The held peak and the envelope: the serial part, one sample after another.
    for (size_t i = 0; i < numSamples; ++i)
    {
        // Not-a-number counts as silence and infinity as the largest finite level, so the envelope
        // always stays finite and releases.
        const float x = peak[i] > ceiling ? juce::jmin (peak[i], std::numeric_limits<float>::max()) : ceiling;
        heldPeak = pushWindow (x);

        const float coefficient = heldPeak > env ? attack : release;
        const float next = heldPeak + coefficient * (env - heldPeak);
        // Within rounding of the held peak a step no longer moves the envelope: it has arrived. Without
        // this it would stay a few steps off the ceiling for good, and the limiter would never rest.
        env = next == env ? heldPeak : next;
        gain[i] = env;
    }
    envelope = env;

    // Each sample's gain from its envelope, independent of the others.
    const float c = ceiling;
    if (c > 0.0f && c <= std::numeric_limits<float>::max())
    {
        // c / c is exactly 1, so an envelope on the ceiling needs no case of its own here.
        for (size_t i = 0; i < numSamples; ++i)
            gain[i] = c / juce::jmax (gain[i], c);
    }
    else
    {
        for (size_t i = 0; i < numSamples; ++i)
            gain[i] = gain[i] == c ? 1.0f : c / juce::jmax (gain[i], c);
    }

    // The look-ahead delay, channel by channel, writing after reading as the sample loop did.
    delayThrough (block, start, numSamples, numChannels);
    return false;
}
