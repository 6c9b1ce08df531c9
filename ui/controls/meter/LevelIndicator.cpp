/*
 * Turns a shared level value into a lamp colour and paints it into two prebuilt discs. The timer
 * and paint() both go through updateLevel(), which caches level and colour; calcLayout() rebuilds
 * the discs on resize. The timer repaints when the changed flag is set.
 */
#include "LevelIndicator.h"
#include <thread>

namespace
{
    constexpr int tickTimer = 0;

    float readLevel (const juce::Value& source) noexcept
    {
        const float level = (float) (double) source.getValue();
        // jlimit passes NaN through, and a block of NaN input may publish one.
        return std::isnan (level) ? 0.0f : juce::jlimit (0.0f, 1.0f, level);
    }
}

LevelIndicator::LevelIndicator (juce::Value level)
{
    levelSource.referTo (level);
    // Opaque means nothing is painted behind this component, so paint() must cover its whole
    // bounds with an opaque base colour.
    setOpaque (true);
    startTimer (tickTimer, tickIntervalMs);
}

LevelIndicator::~LevelIndicator()
{
    stopTimer (tickTimer);
    levelSource.referTo (juce::Value());
}

juce::Colour LevelIndicator::colourForLevel (float level) noexcept
{
    level = std::isnan (level) ? 0.0f : juce::jlimit (0.0f, 1.0f, level);
    // Zero is handled apart because its logarithm is minus infinity.
    const float decibels = level == 0.0f ? -100.0f : juce::jmax (20.0f * std::log10 (level), -100.0f);

    if (decibels < -95.0f)
        return juce::Colour (0xff202020);
    // The fade is full once the root of the level reaches 0.51, about -11.7 dB; a level of 0.04
    // gives an alpha of about 0.57.
    if (decibels < -6.0f)
        return juce::Colour (0xff00a968).withAlpha (juce::jlimit (0.0f, 1.0f, 0.3f + 0.7f * std::sqrt (level) / 0.51f));
    if (decibels < -2.0f)
        return juce::Colour (0xffeddc44).withAlpha (0.8f);
    return juce::Colour (0xffef857d).withAlpha (0.8f);
}

void LevelIndicator::updateLevel()
{
    const float level = readLevel (levelSource);
    // lastLevel starts at -1, outside the clamped range, so the first call counts as a change.
    if (level == lastLevel)
    {
        changed = false;
        return;
    }

    lampColour = colourForLevel (level);
    lastLevel = level;
    changed = true;
}

bool LevelIndicator::runOnWorkerAndWait (const std::function<void()>& job) noexcept
{
    // Catches a failed thread start. An exception thrown by job itself would end the program on
    // the worker, and a job that waits for the message thread would deadlock with join().
    try
    {
        std::thread worker (job);
        worker.join();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void LevelIndicator::timerCallback (int timerId)
{
    if (timerId != tickTimer)
        return;

    stopTimer (tickTimer);

    // The message thread waits, so the lamp's members are never touched by two threads at once.
    if (! runOnWorkerAndWait ([this] { updateLevel(); }))
        updateLevel();

    if (changed)
        repaint();

    // Restarting here counts the interval from the end of the tick.
    startTimer (tickTimer, tickIntervalMs);
}

void LevelIndicator::resized()
{
    calcLayout();
}

void LevelIndicator::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    const float ow = (float) juce::jmax (0, w - 4);
    const float oh = (float) juce::jmax (0, h - 4);
    ringPath.clear();
    ringPath.addEllipse (2.0f, 2.0f, ow, oh);

    // The inset comes from the width in both directions.
    const float k = 0.16f * ow;
    lampPath.clear();
    lampPath.addEllipse (2.0f + k, 2.0f + k, juce::jmax (0.0f, ow - 2.0f * k), juce::jmax (0.0f, oh - 2.0f * k));
}

void LevelIndicator::paint (juce::Graphics& g)
{
    const auto base = (*palette)[6];
    g.fillAll (base);

    updateLevel();

    g.setColour (base.darker (0.9f));
    g.fillPath (ringPath);
    g.setColour (lampColour);
    g.fillPath (lampPath);
}
