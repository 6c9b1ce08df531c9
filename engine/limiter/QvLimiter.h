#pragma once

#include "../core/QvProcBase.h"

/** Look-ahead limiter. */
class QvLimiter : public QvProcBase
{
public:
    void setAttackTime (float seconds) { lookAhead = (int) ((float) spec.sampleRate * seconds); }
    void setReleaseTime (float seconds) { juce::ignoreUnused (seconds); }
    void setCeilingDb (float db) { juce::ignoreUnused (db); }

    /** The look-ahead in samples, reported as latency while the limiter is on. */
    int getLookAhead() const noexcept { return lookAhead; }

private:
    int lookAhead = 0;
};
