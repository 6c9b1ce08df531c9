#include "QvLevelMeterUnit.h"

QvLevelMeterUnit::QvLevelMeterUnit (QvMeter* left, QvMeter* right)
    : leftMeter (*left), rightMeter (*right)
{
    for (auto* meter : { &leftMeter, &rightMeter })
    {
        meter->setVisible (true);
        addChildComponent (meter);
        meter->setInterceptsMouseClicks (false, false);
    }

    meterThread.addTimeSliceClient (&leftMeter);
    meterThread.addTimeSliceClient (&rightMeter);
    // The lowest priority that is still scheduled normally: an idle-class thread may not run at all while
    // the machine is busy, and the editor's close waits for this one.
    meterThread.startThread (juce::Thread::Priority::low);

    // The meters only store their zone colours; a meter that already has a size needs its segment
    // images built again to show them.
    for (auto* meter : { &leftMeter, &rightMeter })
    {
        meter->setZoneColours (juce::Colour (0xff7ebeab), juce::Colour (0xfff8e58c), juce::Colour (0xffec6d71));
        if (meter->getWidth() > 0 && meter->getHeight() > 0)
            meter->resized();
    }

    setOpaque (true);
}

QvLevelMeterUnit::~QvLevelMeterUnit()
{
    // Every call into the meters' analysis ends here, before the meters lose their parent. Woken from its
    // wait, the thread ends after at most the slice it is in; it is waited for, never killed (a killed
    // thread ends the process).
    meterThread.stopThread (-1);
    meterThread.removeAllClients();
}

int QvLevelMeterUnit::splitOffset (int innerWidth) noexcept
{
    return (int) ((float) innerWidth * 0.53f);
}

void QvLevelMeterUnit::resized()
{
    const int w = juce::jmax (0, getWidth() - 2);
    const int h = juce::jmax (0, getHeight() - 2);
    localArea = { 1, 1, w, h };
    localAreaF = localArea.toFloat();

    const int g = splitOffset (w);
    leftArea = { 1, 1, w - g, h };
    rightArea = { 1 + g, 1, juce::jmax (0, w - g), h };

    leftMeter.setBounds (leftArea);
    rightMeter.setBounds (rightArea);
}

void QvLevelMeterUnit::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[19].darker (0.2f));
}
