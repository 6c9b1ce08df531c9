#pragma once

#include "ClickAnalysis.h"
#include <cstddef>
#include <vector>

/** The dip a state load makes in a recorded tone: the output fades out, is exactly silent where the
    engine switches its sound (one sample, or the limiter's look-ahead held silent), and fades back in. */
namespace qvclicks
{
    /** The tone's level at every sample, the larger of the two channels': the amplitude of the sine of
        toneHz through y[n-1], y[n], y[n+1], sqrt ((y[n]^2 - y[n-1] y[n+1]) / sin^2 (2 pi toneHz / rate)).
        Exact for a steady sine of that frequency at any phase, so it follows a fade sample by sample. A step
        in the signal would spike two samples: a running median of five takes them out. */
    std::vector<float> toneLevel (const Recording& recording, double toneHz);

    /** Samples exactly 0 in both channels, from the first to the last of them. */
    struct Silence
    {
        size_t from = 0, to = 0;
        size_t sounding = 0;   // samples in between that are not 0
    };

    /** The silences at the bottom of dips within [from, to): runs of exact zeros less than mergeGap apart
        are one silence (what lies between them sounds in it), kept only where the level on either side
        is below quiet, so a zero crossing of a sounding tone is none. */
    std::vector<Silence> findSilences (const Recording& recording, const std::vector<float>& level, size_t from, size_t to,
                                       float quiet, size_t mergeGap);

    /** The dip around a silence, in samples: from where the level starts falling to where it is back at
        the level it settles at. The level before is the median over a third of span before the later of
        earliest and span before the silence; the level after, the median over the last third of the span
        after it. Each edge is the line through the level's 90 % and 50 % crossings, extended to 100 %, so
        a linear fade measures its full length. */
    struct Dip
    {
        double from = 0.0, to = 0.0;
        float before = 0.0f, after = 0.0f;
        bool held = false;   // from the dip's end to the span's, the level stays within the tolerance of after
    };

    Dip measureDip (const std::vector<float>& level, const Silence& silence, size_t earliest, size_t latest, size_t span,
                    float heldTolerance);
}
