#pragma once

#include <cstdint>
#include <vector>

namespace qvclicks
{
    class Vst2Plugin;
}

/** The built plug-in playing a steady 220 Hz sine at 0.3 (as qvclicks plays it) on both main channels,
    the side chain silent, in calls of the block it was prepared for, back to back. Each processReplacing
    call is timed on a steady clock and kept, by block number (block k starts at frame k x block). Once
    asked, it looks in every block for the first frame whose two output channels are exactly 0.0f: the
    bottom of a load's dip. The timeline (frames, the sine, the calls kept) is the player's own: it goes on
    when the player moves on to another instance. */
class TimedBlockPlayer
{
public:
    TimedBlockPlayer (qvclicks::Vst2Plugin& plugin, double sampleRate, int blockSize);

    /** From the next call on, plays through another instance (a host that opens a fresh one). */
    void use (qvclicks::Vst2Plugin& next) noexcept { plugin = &next; }

    /** One call; how long it took, in seconds. */
    double play();

    int blockSize() const noexcept { return block; }
    /** Frames played so far: where the next call starts. */
    int64_t played() const noexcept { return (int64_t) seconds.size() * block; }
    /** Every call's time, in seconds, by block number. */
    const std::vector<double>& callSeconds() const noexcept { return seconds; }

    /** Looks for silence in the calls from here on, forgetting any found before. */
    void lookForSilence() noexcept { silent = -1; looking = true; }
    /** The first frame found silent in both channels since lookForSilence(); -1 while none. */
    int64_t silentFrame() const noexcept { return silent; }

private:
    qvclicks::Vst2Plugin* plugin;
    const int block;
    std::vector<float> inLeft, inRight, sideChain, outLeft, outRight;
    std::vector<double> seconds;
    const double step;   // the sine's phase per frame
    int64_t silent = -1;
    bool looking = false;
};
