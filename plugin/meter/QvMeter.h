#pragma once

#include "QvGraphComp.h"
#include "plugin/palette/GuiPalette.h"

/** A vertical 16-segment LED bar for one output channel, owned by the processor so that it outlives
    every editor. Segments 1-12 (from the bottom) are green, 13-14 yellow, 15-16 red; each is 3 dB and
    the top of segment 14 is 0 dB.

    The time-slice thread turns pushed points into a held peak (the largest sample of each 256-point
    window); the 35 ms timer turns the held peak into lit segments, repaints on a change and lets the
    held peak fall by 0.9 per tick. The held peak is the one value both threads write: it is an
    atomic, and the decay is a compare-and-swap that yields to a fresh peak. */
class QvMeter : public QvGraphComp
{
public:
    static constexpr int numSegments = 16;
    static constexpr int redSegments = 2;
    static constexpr int yellowSegments = 2;
    static constexpr int greenSegments = 12;
    static constexpr int zeroDbSegment = numSegments - redSegments;
    static constexpr float decibelsPerSegment = 3.0f;
    static constexpr int holdLength = 256;
    static constexpr int timerIntervalMs = 35;
    static constexpr float decayPerTick = 0.9f;

    QvMeter();
    ~QvMeter() override;

    /** Message thread: the zone colours; rebuild the segment images (resized) for them to show. */
    void setZoneColours (juce::Colour green, juce::Colour yellow, juce::Colour red);

    /** A peak's level in dB, floored at -100 (and -100 for a peak of 0 or less). */
    static float levelInDecibels (float peak) noexcept;

    /** Lit segments for a level in dB: round-half-to-even of zeroDbSegment + dB / 3, at least 0.
        Levels above +6 dB give more than numSegments; the bar then shows every segment lit. */
    static int litSegmentsForLevel (float decibels) noexcept;

    int getLitSegments() const noexcept { return litSegments; }
    float getHeldPeak() const noexcept { return heldPeak.load(); }

    void analysePoints() override;
    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;

private:
    juce::Colour zoneColour (int segment) const noexcept;

    PaletteRef palette;

    int litSegments = 0;
    int previousLitSegments = 0;

    // Touched only by the analysis, under the point-buffer lock.
    int holdCounter = 0;
    float runningPeak = 0.0f;

    std::atomic<float> heldPeak { 0.0f };

    bool redrawPending = true;
    juce::Image litImage, unlitImage;   // null while either side of the meter is 0

    juce::Colour unlitColour, frameColour;
    juce::Colour greenColour { 0xff7ebeab }, yellowColour { 0xfff8e58c }, redColour { 0xffec6d71 };

    int imageWidth = 0, imageHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMeter)
};
