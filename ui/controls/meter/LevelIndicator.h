#pragma once

#include "ui/controls/QvTessel_GuiBase.h"

/** The round input-level lamp: follows a level value (0..1) that the processor owns and shows it as a
    disc, dark when silent, green fading in with the level, yellow from -6 dB and red from -2 dB.

    Every 50 ms the tick reads the level on a short-lived worker thread while the message thread waits
    for it, and repaints only when the level changed. Everything else runs on the message thread. */
class LevelIndicator : public QvTessel_GuiBase
{
public:
    static constexpr int tickIntervalMs = 50;

    explicit LevelIndicator (juce::Value level);
    ~LevelIndicator() override;

    /** Recomputes the lamp colour from the level value; sets the changed flag when the level moved. */
    void updateLevel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;
    void timerCallback (int timerId) override;

    /** The colour for a level: NaN counts as 0, the level is clamped to 0..1. */
    static juce::Colour colourForLevel (float level) noexcept;

    juce::Colour getLampColour() const noexcept     { return lampColour; }
    bool hasChanged() const noexcept                { return changed; }
    const juce::Path& getLampPath() const noexcept  { return lampPath; }
    const juce::Path& getRingPath() const noexcept  { return ringPath; }

private:
    /** Runs job on a new thread and waits for it; false if no thread could be started. */
    static bool runOnWorkerAndWait (const std::function<void()>& job) noexcept;

    juce::Path lampPath;
    juce::Path ringPath;
    juce::Colour lampColour { 0xffffffff };
    juce::Value levelSource;
    float lastLevel = -1.0f;
    bool changed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelIndicator)
};
