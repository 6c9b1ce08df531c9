#include "FadeOutWait.h"
#include <algorithm>

void FadeOutWait::prepare (double sampleRate, int maximumBlockSize, double fadeSeconds) noexcept
{
    const double blockMs = sampleRate > 0.0 ? 1000.0 * std::max (0, maximumBlockSize) / sampleRate : 0.0;
    boundMs.store (1000.0 * fadeSeconds + 2.0 * blockMs);
}

bool FadeOutWait::mayApply (bool fadedOut)
{
    const double now = time.load()->nowMs();
    const auto blocks = blocksRun.load (std::memory_order_relaxed);
    if (blocks != blocksSeen)
    {
        blocksSeen = blocks;
        blocksSeenMs = now;
    }

    if (fadedOut)
        return true;

    // Idle since the door when no block has run after it; else since the last block this noticed.
    const double door = lastDoorMs.load();
    const double idleSince = blocks == blocksAtDoor.load() ? door : std::max (door, blocksSeenMs);
    return now - idleSince >= boundMs.load();
}
