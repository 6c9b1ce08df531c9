#include "BypassDelay.h"
#include <algorithm>

void BypassDelay::prepare (int numChannels, int maxDelay)
{
    ring.setSize (juce::jmax (0, numChannels), juce::jmax (1, maxDelay));
    ring.clear();
    writeIndex = 0;
}

void BypassDelay::clear() noexcept
{
    ring.clear();
    writeIndex = 0;
}

void BypassDelay::push (const juce::AudioBuffer<float>& input, int numChannels, int n) noexcept
{
    // Every block runs this: plain copies of at most the ring's length, split where the ring wraps.
    const int size = ring.getNumSamples();
    const int channels = juce::jmin (numChannels, ring.getNumChannels());
    const int kept = juce::jmin (n, size);
    const int first = juce::jmin (kept, size - writeIndex);
    auto* const* lines = ring.getArrayOfWritePointers();

    for (int ch = 0; ch < channels; ++ch)
    {
        const float* newest = input.getReadPointer (ch) + (n - kept);
        std::copy_n (newest, first, lines[ch] + writeIndex);
        std::copy_n (newest + first, kept - first, lines[ch]);
    }

    writeIndex += kept;
    if (writeIndex >= size)
        writeIndex -= size;
}

void BypassDelay::process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                           int numChannels, int n, int delay) noexcept
{
    const int size = ring.getNumSamples();
    const int channels = juce::jmin (numChannels, ring.getNumChannels());
    delay = juce::jlimit (0, size, delay);

    // The first samples come from the ring: the one delay samples back is at writeIndex - delay.
    const int fromRing = juce::jmin (delay, n);
    const int readIndex = writeIndex >= delay ? writeIndex - delay : writeIndex - delay + size;
    const int first = juce::jmin (fromRing, size - readIndex);
    const auto* const* lines = ring.getArrayOfReadPointers();

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* out = output.getWritePointer (ch);
        std::copy_n (lines[ch] + readIndex, first, out);
        std::copy_n (lines[ch], fromRing - first, out + first);
        std::copy_n (input.getReadPointer (ch), n - fromRing, out + fromRing);
    }

    push (input, channels, n);
}
