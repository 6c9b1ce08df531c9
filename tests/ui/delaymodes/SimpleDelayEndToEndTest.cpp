// From the SIMPLE panel's controls to the echo: the display's text and where the processor puts the
// first echo of an impulse, with a play head at a steady tempo; and the clear button's request.
#include "DelaySectionRig.h"
#include "support/ProcessorFixture.h"

using Panel = QvTessel_SimpleDelayPanel;

namespace
{
    struct SteadyPlayHead : juce::AudioPlayHead
    {
        double bpm = 120.0;
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (true);
            info.setPpqPosition (0.0);
            info.setTimeInSamples (0);
            return info;
        }
    };

    constexpr int blockSize = 512;

    /** Prepares the processor at the play head's tempo, lets the parameter ramps settle on silence, then
        returns the left output of an impulse. */
    juce::AudioBuffer<float> renderImpulse (QvtesselAudioProcessor& processor, SteadyPlayHead& head, double sampleRate,
                                            int numSamples)
    {
        processor.setPlayHead (&head);
        processor.prepareToPlay (sampleRate, blockSize);
        const int channels = processor.getTotalNumInputChannels();
        auto silence = qvtest::constantBuffer (channels, 100 * blockSize, 0.0f);
        qvtest::runBlocks (processor, silence, blockSize);

        juce::AudioBuffer<float> buffer (channels, numSamples);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        qvtest::runBlocks (processor, buffer, blockSize);
        return buffer;
    }

    int firstEcho (const juce::AudioBuffer<float>& b, int ch)
    {
        for (int i = 1; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (ch, i)) > 0.01f)
                return i;
        return -1;
    }

    struct Tempo { double bpm, sampleRate; int quarterNote; };
    const Tempo tempos[] = { { 120.0, 44100.0, 22050 }, { 90.0, 48000.0, 32000 } };
}

TEST (SimpleDelayEndToEnd, SyncedQuarterNoteThroughThePanel)
{
    for (auto t : tempos)
    {
        SCOPED_TRACE (t.bpm);
        qvtest::DelaySectionRig rig;
        auto& panel = rig.simple();
        panel.getToggle (Panel::syncLeftToggle).triggerClick();
        rig.settle();
        panel.getKnob (Panel::timeLKnob).getFxKnob().setValue (0.55, juce::sendNotificationSync);
        rig.settle();
        EXPECT_EQ (rig.displayTexts(), juce::StringArray ({ "1/4", "1/4" }));

        SteadyPlayHead head;
        head.bpm = t.bpm;
        const auto out = renderImpulse (rig.processor, head, t.sampleRate, t.quarterNote + 2 * blockSize);
        EXPECT_EQ (firstEcho (out, 0), t.quarterNote);
        EXPECT_EQ (firstEcho (out, 1), t.quarterNote);
        rig.processor.releaseResources();
    }
}

TEST (SimpleDelayEndToEnd, FreeMediumHalfThroughThePanel)
{
    for (auto t : tempos)
    {
        SCOPED_TRACE (t.bpm);
        qvtest::DelaySectionRig rig;
        auto& panel = rig.simple();
        panel.getRangeButton().getSegment (0).triggerClick();
        rig.settle();
        panel.getRangeButton().getSegment (1).triggerClick();
        rig.settle();
        panel.getKnob (Panel::timeLKnob).getFxKnob().setValue (0.5, juce::sendNotificationSync);
        rig.settle();
        EXPECT_EQ (rig.value ("simpl_timerng"), 1.0f);
        EXPECT_EQ (rig.displayTexts()[0], "316.2");

        SteadyPlayHead head;
        head.bpm = t.bpm;
        const int expected = (int) std::lround (0.316228 * t.sampleRate);
        const auto out = renderImpulse (rig.processor, head, t.sampleRate, expected + 2 * blockSize);
        EXPECT_NEAR (firstEcho (out, 0), expected, 1);
        rig.processor.releaseResources();
    }
}

TEST (SimpleDelayClear, ClicksInTheEditorLeaveOneRequestThatTheNextBlockServes)
{
    qvtest::DelaySectionRig rig;
    auto& flag = rig.processor.getDelayParams().bufferClearRequest;
    auto& clear = rig.simple().getClearButton();

    // An impulse into a 1/4 note delay at 120 bpm; the echo is still in the line after the first block.
    rig.simple().getToggle (Panel::syncLeftToggle).triggerClick();
    rig.settle();
    rig.simple().getKnob (Panel::timeLKnob).getFxKnob().setValue (0.55, juce::sendNotificationSync);
    SteadyPlayHead head;
    rig.processor.setPlayHead (&head);
    rig.processor.prepareToPlay (44100.0, blockSize);
    const int channels = rig.processor.getTotalNumInputChannels();
    auto silence = qvtest::constantBuffer (channels, 100 * blockSize, 0.0f);
    qvtest::runBlocks (rig.processor, silence, blockSize);
    flag.store (false);

    juce::AudioBuffer<float> first (channels, blockSize);
    first.clear();
    first.setSample (0, 0, 1.0f);
    first.setSample (1, 0, 1.0f);
    qvtest::runBlocks (rig.processor, first, blockSize);
    ASSERT_FALSE (flag.load());

    clear.triggerClick();
    rig.settle();
    EXPECT_TRUE (flag.load());
    clear.triggerClick();
    rig.settle();
    EXPECT_TRUE (flag.load()); // one request: still set, nothing queued

    auto rest = qvtest::constantBuffer (channels, 22050 + blockSize, 0.0f);
    qvtest::runBlocks (rig.processor, rest, blockSize);
    EXPECT_FALSE (flag.load());
    EXPECT_EQ (firstEcho (rest, 0), -1);
    EXPECT_LT (rest.getMagnitude (0, 22050 - blockSize, 2 * blockSize), 1.0e-3f); // where the echo was due
    rig.processor.releaseResources();
}

TEST (SimpleDelayClear, OutsideAnEditorAClickDoesNothing)
{
    QvtesselAudioProcessor processor;
    QvTessel_DelayModeMainPanel section { DelayTempoSource() };
    section.attachToParameters (processor.getValueTreeState());
    auto& clear = section.getSimplePanel().getClearButton();
    clear.triggerClick();
    qvtest::drainMessages();
    EXPECT_FALSE (processor.getDelayParams().bufferClearRequest.load());
    EXPECT_FALSE (ModePanelParts::requestDelayBufferClear (clear));
}

namespace
{
    /** Where an echo lies, in samples: the centroid of the samples around the first one above the
        threshold, so a fractional delay is found to a fraction of a sample. */
    double echoPosition (const juce::AudioBuffer<float>& b, int ch)
    {
        const int first = firstEcho (b, ch);
        if (first < 0)
            return -1.0;
        double sum = 0.0, weighted = 0.0;
        for (int i = juce::jmax (1, first - 3); i < juce::jmin (b.getNumSamples(), first + 5); ++i)
        {
            const double a = std::abs (b.getSample (ch, i));
            sum += a;
            weighted += a * i;
        }
        return weighted / sum;
    }
}

TEST (SimpleDelayEndToEnd, RightTimeIsTheTimeTheRightLinePlays)
{
    // The right line's time: its first echo, or with PingPong (where it is fed from the left line) the
    // time from the first left echo to the first right one.
    struct Case { int range; float timeL, offset; bool pingPong, synced; double bpm; };
    const Case cases[] = {
        { 1, 0.5f, 0.25f, false, false, 120.0 }, { 1, 0.5f, 0.75f, false, false, 120.0 },
        { 1, 0.5f, 0.25f, true, false, 120.0 },  { 1, 0.5f, 0.5f, true, false, 120.0 },
        { 0, 0.2f, 0.0f, false, false, 120.0 },  { 2, 0.3f, 1.0f, true, false, 120.0 },
        { 1, 0.55f, 0.25f, false, true, 120.0 }, { 1, 0.55f, 0.9f, true, true, 90.0 },
    };
    constexpr double sampleRate = 48000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.range) + " " + juce::String (c.timeL) + " " + juce::String (c.offset)
                      + (c.pingPong ? " pingpong" : "") + (c.synced ? " synced" : ""));
        qvtest::DelaySectionRig rig;
        rig.hostSet ("simpl_timerng", (float) c.range);
        rig.hostSet ("simpl_timel", c.timeL);
        rig.hostSet ("simpl_offst", c.offset);
        rig.hostSet ("simpl_pingpong", c.pingPong ? 1.0f : 0.0f);
        rig.hostSet ("simpl_timel_sync", c.synced ? 1.0f : 0.0f);
        rig.hostSet ("simpl_fb", 0.0f);
        rig.settle();

        SteadyPlayHead head;
        head.bpm = c.bpm;
        const auto out = renderImpulse (rig.processor, head, sampleRate, (int) (3.0 * sampleRate));
        rig.processor.releaseResources();

        // The display follows the tempo the delay now runs at.
        auto& display = rig.simple().getTimeDisplay();
        display.timerCallback (SimpleDelayTimeDispPanel::tempoWatchTimer);
        EXPECT_EQ (display.isUpdatePending(), c.bpm != 120.0);
        display.handleAsyncUpdate();
        const auto shown = rig.displayTexts()[1];

        const double right = echoPosition (out, 1);
        const double measured = (c.pingPong ? right - echoPosition (out, 0) : right) / sampleRate * 1000.0;
        ASSERT_GT (measured, 0.0);
        // The display truncates to a tenth of a millisecond.
        EXPECT_GE (measured, shown.getDoubleValue() - 0.03) << shown;
        EXPECT_LT (measured, shown.getDoubleValue() + 0.13) << shown;
    }
}
