#pragma once

#include "TimedBlockPlayer.h"
#include "ClickStates.h"
#include "Vst2Plugin.h"
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/** How the host hands a state over, and so where the plug-in switches to it. */
enum class SwitchKind
{
    faded,                // between two blocks while it plays: faded, switched at the silence
    atOnceInPreparation,  // to a fresh instance before its preparation: switched in the preparation
    atOnceInFirstBlock    // while suspended, then a render from position 0: switched at its first block's start
};

/** What every case shares. */
struct SwitchSettings
{
    std::string pluginPath;
    int loads = 16;
    qvclicks::States states;
};

/** What one load cost, and whether it switched as its kind expects. */
struct LoadTiming
{
    double switching = 0.0, preparation = 0.0, firstBlock = 0.0;   // seconds
    bool asExpected = false;
};

/** One case: the plug-in started in state A and played in blocks back to back, loads of B and A in turn
    handed over as its kind does, one second of audio apart, the 100 ms of audio after each load played at
    the blocks' real-time cadence. */
class SwitchRun
{
public:
    SwitchRun (const SwitchSettings& settings, SwitchKind kind, double sampleRate, int blockSize);

    /** False when an instance did not open; error() says why. */
    bool isOpen() const noexcept { return plugin->isOpen(); }
    const std::string& error() const noexcept { return plugin->error(); }

    /** Load k (B, A, B, ...), then plays on until the next one falls due. */
    LoadTiming load (int k);

    /** Every call whose block lies more than 100 ms of audio from every load. */
    std::vector<double> ordinaryCalls() const;

private:
    /** Hands the chunk over as the kind does, up to the first block; the preparation's time, if timed. */
    double handOver (const std::vector<unsigned char>& chunk);
    void playUntil (int64_t frame);
    /** Plays up to frame with each call at its real-time cadence: the call holding frame k starts
        (k - fromFrame) / rate seconds after fromTime. */
    void playPacedUntil (int64_t frame, int64_t fromFrame, std::chrono::steady_clock::time_point fromTime);
    double callAt (int64_t frame) const;
    double longestCallNear (int64_t loadFrame) const;

    const SwitchSettings& settings;
    const SwitchKind kind;
    const double rate;
    const int block;
    std::unique_ptr<qvclicks::Vst2Plugin> plugin;
    TimedBlockPlayer player;
    const int64_t periodFrames, nearFrames;
    std::vector<int64_t> loadFrames;   // the start's state and every load
};
