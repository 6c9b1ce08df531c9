#pragma once

/** The SIMPLE delay's linked right time: the left time scaled by a ratio the Offset knob sets along a
    cube-root / cube curve. The engine and the editor's time display both use it, so the display shows the
    time the right line plays. Any thread; allocates nothing. */
namespace SimpleOffsetCurve
{
    /** Right time / left time for an offset knob value: 0.7 at 0, exactly 1 at 0.5, 1.3 at 1. */
    float ratio (float offset) noexcept;

    /** The linked right line's time in seconds (offset unmodulated): the left line's time for its knob,
        sync, range and tempo, scaled by ratio (offset). */
    float linkedRightSeconds (float timeLeft, bool syncLeft, int range, float bpm, float offset) noexcept;
}
