#include "TimedBlockPlayer.h"
#include "Vst2Plugin.h"
#include <chrono>
#include <cmath>

namespace
{
    constexpr double sineHz = 220.0, sineLevel = 0.3;
}

TimedBlockPlayer::TimedBlockPlayer (qvclicks::Vst2Plugin& p, double sampleRate, int blockSize)
    : plugin (&p), block (blockSize),
      inLeft ((size_t) blockSize), inRight ((size_t) blockSize), sideChain ((size_t) blockSize, 0.0f),
      outLeft ((size_t) blockSize), outRight ((size_t) blockSize),
      step (2.0 * M_PI * sineHz / sampleRate)
{
}

double TimedBlockPlayer::play()
{
    const int64_t first = played();
    for (size_t i = 0; i < inLeft.size(); ++i)
        inLeft[i] = inRight[i] = (float) (sineLevel * std::sin (step * (double) (first + (int64_t) i)));

    float* inputs[] { inLeft.data(), inRight.data(), sideChain.data() };
    float* outputs[] { outLeft.data(), outRight.data() };
    const auto called = std::chrono::steady_clock::now();
    plugin->process (inputs, outputs, block);
    const double took = std::chrono::duration<double> (std::chrono::steady_clock::now() - called).count();
    seconds.push_back (took);

    if (looking)
        for (size_t i = 0; i < outLeft.size(); ++i)
            if (outLeft[i] == 0.0f && outRight[i] == 0.0f)
            {
                silent = first + (int64_t) i;
                looking = false;
                break;
            }
    return took;
}
