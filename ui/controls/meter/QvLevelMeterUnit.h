#pragma once

#include "ui/controls/QvTessel_GuiBase.h"
#include "plugin/meter/QvMeter.h"

/** The editor's stereo output meter: shows the processor's two meters side by side and serves their
    analysis from its own time-slice thread, "Meter Thread", for as long as it exists.

    The meters belong to the processor and outlive every editor; the unit only borrows them as children.
    Message thread only (the owned thread runs nothing but the meters' time slices). */
class QvLevelMeterUnit : public QvTessel_GuiBase
{
public:
    QvLevelMeterUnit (QvMeter* left, QvMeter* right);
    ~QvLevelMeterUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void accentColourChanged() override {}

    const juce::TimeSliceThread& getMeterThread() const noexcept { return meterThread; }
    juce::Rectangle<int> getLeftMeterArea() const noexcept       { return leftArea; }
    juce::Rectangle<int> getRightMeterArea() const noexcept      { return rightArea; }

    /** The single-precision split of the inner width: the right meter starts this far in. */
    static int splitOffset (int innerWidth) noexcept;

private:
    juce::Rectangle<int> leftArea, rightArea;
    QvMeter& leftMeter;
    QvMeter& rightMeter;
    juce::TimeSliceThread meterThread { "Meter Thread" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvLevelMeterUnit)
};
