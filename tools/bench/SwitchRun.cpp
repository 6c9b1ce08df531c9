#include "SwitchRun.h"
#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
    constexpr double loadPeriodSeconds = 1.0;   // the warm-up, and from one load to the next
    constexpr double nearSeconds = 0.1;         // a block this close to a load is no ordinary block

    /** The render case's host has a timeline that counts on with each block; the others answer none. */
    qvclicks::HostAnswers hostFor (SwitchKind kind)
    {
        qvclicks::HostAnswers answers;
        answers.transport = kind == SwitchKind::atOnceInFirstBlock;
        return answers;
    }

    template <typename Call>
    double secondsFor (Call&& call)
    {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
}

SwitchRun::SwitchRun (const SwitchSettings& s, SwitchKind k, double sampleRate, int blockSize)
    : settings (s), kind (k), rate (sampleRate), block (blockSize),
      plugin (std::make_unique<qvclicks::Vst2Plugin> (s.pluginPath, hostFor (k))),
      player (*plugin, sampleRate, blockSize),
      periodFrames ((int64_t) std::ceil (loadPeriodSeconds * sampleRate / blockSize) * blockSize),
      nearFrames ((int64_t) (nearSeconds * sampleRate))
{
    if (! plugin->isOpen())
        return;
    plugin->start (rate, block);
    plugin->setChunk (settings.states.chunks[0]);   // before the first block: switched to at once
    loadFrames.push_back (0);
    playUntil (periodFrames);
}

double SwitchRun::handOver (const std::vector<unsigned char>& chunk)
{
    switch (kind)
    {
        case SwitchKind::faded:
            plugin->setChunk (chunk);
            return 0.0;

        case SwitchKind::atOnceInFirstBlock:
        {
            // An audio editor's next render: its state while suspended, then the blocks from position 0.
            plugin->suspend();
            plugin->setChunk (chunk);
            const double preparation = secondsFor ([this] { plugin->resume(); });
            plugin->rewind();
            return preparation;
        }

        case SwitchKind::atOnceInPreparation:
        {
            // A fresh instance, the state before its preparation; opening it and closing the last are untimed.
            plugin = std::make_unique<qvclicks::Vst2Plugin> (settings.pluginPath, hostFor (kind));
            player.use (*plugin);
            if (! plugin->isOpen())
                return 0.0;
            plugin->setChunk (chunk);
            return secondsFor ([this] { plugin->start (rate, block); });
        }
    }
    return 0.0;
}

LoadTiming SwitchRun::load (int k)
{
    const int64_t loadFrame = player.played();
    loadFrames.push_back (loadFrame);

    LoadTiming timing;
    timing.preparation = handOver (settings.states.chunks[(k + 1) % 2]);
    if (! plugin->isOpen())
        return timing;

    // The blocks near the load come at their real-time cadence, as a host calls them, so that what the
    // plug-in's own threads do after a load happens between blocks as it would; the rest of the second
    // plays back to back.
    player.lookForSilence();
    const auto firstCalled = std::chrono::steady_clock::now();
    timing.firstBlock = player.play();
    playPacedUntil (loadFrame + nearFrames, loadFrame, firstCalled);
    playUntil (loadFrame + periodFrames);

    // A faded load dips to an exactly silent frame within 100 ms; one switched at once shows none.
    const int64_t silent = player.silentFrame();
    const bool dipped = silent >= 0 && silent < loadFrame + nearFrames;
    switch (kind)
    {
        case SwitchKind::faded:
            timing.asExpected = dipped;
            timing.switching = dipped ? callAt (silent) : longestCallNear (loadFrame);
            break;
        case SwitchKind::atOnceInPreparation:
            timing.asExpected = ! dipped;
            timing.switching = timing.preparation;
            break;
        case SwitchKind::atOnceInFirstBlock:
            timing.asExpected = ! dipped;
            timing.switching = timing.firstBlock;
            break;
    }
    return timing;
}

std::vector<double> SwitchRun::ordinaryCalls() const
{
    std::vector<double> ordinary;
    const auto& seconds = player.callSeconds();
    for (size_t b = 0; b < seconds.size(); ++b)
    {
        const int64_t start = (int64_t) b * block, end = start + block;
        if (std::all_of (loadFrames.begin(), loadFrames.end(), [&] (int64_t load)
                         { return start - load >= nearFrames || load - end >= nearFrames; }))
            ordinary.push_back (seconds[b]);
    }
    return ordinary;
}

void SwitchRun::playUntil (int64_t frame)
{
    while (player.played() < frame)
        player.play();
}

void SwitchRun::playPacedUntil (int64_t frame, int64_t fromFrame, std::chrono::steady_clock::time_point fromTime)
{
    // Each call starts when its first frame is due; the wait spins, as a sleep would wake too late.
    while (player.played() < frame)
    {
        const auto due = fromTime + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                                        std::chrono::duration<double> ((double) (player.played() - fromFrame) / rate));
        while (std::chrono::steady_clock::now() < due) {}
        player.play();
    }
}

double SwitchRun::callAt (int64_t frame) const
{
    return player.callSeconds()[(size_t) (frame / block)];
}

/** A load whose dip was not found: its slowest call within 100 ms, for want of the switching one. */
double SwitchRun::longestCallNear (int64_t loadFrame) const
{
    const auto& seconds = player.callSeconds();
    const auto first = (size_t) (loadFrame / block);
    const auto last = std::min (seconds.size(), (size_t) ((loadFrame + nearFrames) / block) + 1);
    return *std::max_element (seconds.begin() + (std::ptrdiff_t) first, seconds.begin() + (std::ptrdiff_t) last);
}
