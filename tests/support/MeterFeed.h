#pragma once

#include "plugin/meter/QvMeter.h"
#include "tests/support/MessagePump.h"
#include <vector>

namespace qvtest
{
    /** Feeds a meter blocks of one level, as the audio thread does, until seen() holds. The audio thread
        drops a block while the analysis holds the meter's points, so a single push may never arrive:
        a test that waits for the meter to show a level keeps the blocks coming, as audio would. */
    template <typename Condition>
    bool feedUntil (QvMeter& meter, float level, Condition&& seen)
    {
        const std::vector<float> block ((size_t) QvMeter::holdLength, level);
        return pumpUntil ([&]
        {
            if (seen())
                return true;
            meter.pushPoints (block.data(), (int) block.size());
            return false;
        });
    }
}
