#include "QvMeter.h"

QvMeter::QvMeter()
{
    const auto base = (*palette)[6];
    unlitColour = base.darker (0.75f);
    frameColour = base.darker (0.3f);

    if (getWidth() > 0 && getHeight() > 0)
        resized();

    setOpaque (true);

    // Started last, so a tick never meets a half-built meter.
    startTimer (timerIntervalMs);
}

QvMeter::~QvMeter()
{
    stopTimer();
}

void QvMeter::setZoneColours (juce::Colour green, juce::Colour yellow, juce::Colour red)
{
    greenColour = green;
    yellowColour = yellow;
    redColour = red;
}

float QvMeter::levelInDecibels (float peak) noexcept
{
    if (! (peak > 0.0f))
        return -100.0f;
    return juce::jmax (20.0f * std::log10 (peak), -100.0f);
}

int QvMeter::litSegmentsForLevel (float decibels) noexcept
{
    // nearbyint rounds halves to even under the default rounding mode: -4.5 dB (12.5) lights 12.
    const float segments = (float) zeroDbSegment + decibels / decibelsPerSegment;
    return juce::jmax (0, (int) std::nearbyint (segments));
}

void QvMeter::analysePoints()
{
    const float* p = points.getReadPointer (0);

    // Signed maximum. NaN points never compare greater, so they are passed over; a maximum that is
    // still not finite (infinite, or no usable point) counts as 0.
    float blockMax = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < pointCount; ++i)
        if (p[i] > blockMax)
            blockMax = p[i];
    if (! std::isfinite (blockMax))
        blockMax = 0.0f;

    runningPeak = juce::jmax (runningPeak, blockMax);

    // The counter advances once per point. After the first window end the running peak is 0, so
    // further window ends inside the same block change nothing: one hand-over per block suffices.
    holdCounter += pointCount;
    if (holdCounter >= holdLength)
    {
        float held = heldPeak.load();
        while (runningPeak > held && ! heldPeak.compare_exchange_weak (held, runningPeak)) {}
        runningPeak = 0.0f;
        holdCounter %= holdLength;
    }
}

void QvMeter::timerCallback()
{
    float held = heldPeak.load();

    previousLitSegments = litSegments;
    litSegments = litSegmentsForLevel (levelInDecibels (held));

    // If the analysis raised the peak meanwhile the exchange fails: the fresh peak stays undecayed.
    heldPeak.compare_exchange_strong (held, held * decayPerTick);

    if (litSegments != previousLitSegments || redrawPending)
        repaint();
}

juce::Colour QvMeter::zoneColour (int segment) const noexcept
{
    if (segment > numSegments - redSegments)                  return redColour;
    if (segment > numSegments - redSegments - yellowSegments) return yellowColour;
    return greenColour;
}

void QvMeter::resized()
{
    imageWidth = getWidth();
    imageHeight = getHeight();
    redrawPending = true;

    if (imageWidth <= 0 || imageHeight <= 0)
    {
        litImage = {};
        unlitImage = {};
        return;
    }

    litImage = juce::Image (juce::Image::RGB, imageWidth, imageHeight, true);
    unlitImage = juce::Image (juce::Image::RGB, imageWidth, imageHeight, true);

    juce::Graphics lit (litImage), unlit (unlitImage);
    const float w = (float) imageWidth;
    const float bottom = (float) (imageHeight - 1);
    const float segmentHeight = bottom / (float) numSegments;

    for (int i = 1; i <= numSegments; ++i)
    {
        const float y = bottom - (float) i * segmentHeight;
        const juce::Rectangle<float> area (1.0f, y, w - 2.0f, segmentHeight);
        const juce::Line<float> divider (1.0f, y, w - 1.0f, y);

        lit.setColour (zoneColour (i));
        lit.fillRect (area);
        lit.setColour (frameColour);
        lit.drawLine (divider, 2.0f);

        unlit.setColour (unlitColour);
        unlit.fillRect (area);
        unlit.setColour (frameColour);
        unlit.drawLine (divider, 2.0f);
    }

    for (auto* g : { &lit, &unlit })
    {
        g->setColour (frameColour);
        g->drawRect (0, 0, imageWidth, imageHeight, 1);
    }
}

void QvMeter::moved()
{
    redrawPending = true;
}

void QvMeter::paint (juce::Graphics& g)
{
    g.fillAll (frameColour);

    if (litImage.isValid())
    {
        const int litHeight = (int) std::nearbyint ((float) litSegments / (float) numSegments * (float) imageHeight);
        const int unlitHeight = juce::jmax (0, imageHeight - litHeight);

        g.drawImageAt (litImage, 0, 0);
        if (unlitHeight > 0)
            g.drawImage (unlitImage, 0, 0, imageWidth, unlitHeight, 0, 0, imageWidth, unlitHeight);
    }

    redrawPending = false;
}
