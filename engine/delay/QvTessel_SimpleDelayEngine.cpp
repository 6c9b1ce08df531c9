#include "QvTessel_SimpleDelayEngine.h"
#include "DelayTimeMath.h"
#include "SimpleOffsetCurve.h"

namespace
{
    // The lines run at a quarter of the input level (where the saturation acts); the output is scaled
    // back by 4.05, not 4, so an echo comes back about 0.1 dB louder than it went in, before filtering.
    constexpr float lineInputScale = 0.25f;
    constexpr float lineOutputScale = 4.05f;

    constexpr float feedbackScale = 1.08f;
    constexpr float minAmount = 0.01f;        // feedback and cross-feedback never reach 0
    constexpr float leftTimeDip = 0.7f, rightTimeDip = 0.75f;
    constexpr float pingPongMonoGain = 0.707f;

    constexpr float filterKnobMin = 0.00001f, filterKnobMax = 0.999999f;

    // Once the right time equals the left, the right channel goes on gliding on its own until it is this
    // close to the left channel's glide, and only then shares it: the read position moves by at most a
    // thousandth of a sample when it does.
    constexpr double shareToleranceSamples = 0.001;

    // A value that is not a number must not reach the time smoother (whose state would never recover)
    // or the read position; such a value counts as the fallback.
    float finiteOr (const std::atomic<float>& field, float fallback) noexcept
    {
        const float v = field.load();
        return std::isfinite (v) ? v : fallback;
    }
}

QvTessel_SimpleDelayEngine::QvTessel_SimpleDelayEngine (DelayModeParams* p)
    : QvTessel_DelayProcBase (p)
{
    power075.build (0.75f);
}

void QvTessel_SimpleDelayEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    QvTessel_DelayProcBase::prepare (s);

    const double sr = s.sampleRate;
    lineGain.reset (sr, 0.001f);
    feedbackRamp.reset (sr, 0.0005f);
    polarityRamp.reset (sr, 0.001f);
    crossFeedbackRamp.reset (sr, 0.0005f);
    highPassRamp.reset (sr, 0.0005f);
    lowPassRamp.reset (sr, 0.0005f);

    for (auto& tap : taps)
        tap.lastTime = -1.0;
}

float QvTessel_SimpleDelayEngine::saturate (float v) noexcept
{
    const float a = std::abs (v), v2 = v * v;
    const float num = 2.4555075f + 2.4555075f * a + (0.89322984f + 0.82122666f * a) * v2;
    const float den = 2.4450665f + (a + 0.8146427f * a * a) * (v2 + 2.4450665f);
    return v * num / den;
}

float QvTessel_SimpleDelayEngine::offsetRatio (float offset) noexcept
{
    return SimpleOffsetCurve::ratio (offset);
}

float QvTessel_SimpleDelayEngine::offsetModulation (float offset, int n) const noexcept
{
    const auto& target = params->targets[DelayModeParams::tOffset];
    float sum = 0.0f;
    for (const auto& slot : target.slots)
    {
        const int source = slot.source.load();
        const float depth = slot.depth.load();
        if (source <= 0 || depth == 0.0f || (size_t) source > modSignals.getNumChannels() || modSignals.getNumSamples() == 0)
            continue;

        const auto count = (int) juce::jmin ((size_t) n, modSignals.getNumSamples());
        sum += juce::FloatVectorOperations::findMaximum (modSignals.getChannelPointer ((size_t) source - 1), count) * depth;
    }
    sum = juce::jlimit (-0.999999f, 0.999999f, sum);
    return sum * (sum >= 0.0f ? 1.0f - offset : offset) * 0.1f;
}

void QvTessel_SimpleDelayEngine::updateDelayTimes (int n) noexcept
{
    auto& p = *params;
    const int range = p.timeRange.load();

    const float newLeft = timeMemos[0].secondsFor (finiteOr (p.timeL, 0.5f), p.syncL.load(), range, tempo);
    if (newLeft != leftTime)
    {
        leftTime = newLeft;
        lineGain.setTargetValue (leftTimeDip);
    }

    const float offset = finiteOr (p.offset, 0.5f);
    const bool offsetModulated = p.targets[DelayModeParams::tOffset].active.load();
    float newRight;

    unlinked = p.unlink.load();
    if (! unlinked)
    {
        float r = offsetRatio (offset);
        if (offsetModulated)
            r = juce::jlimit (0.7f, 1.3f, r + offsetModulation (offset, n));

        pingPong = p.pingPong.load();
        newRight = leftTime * r;
        ratio = r;
    }
    else
    {
        newRight = timeMemos[1].secondsFor (finiteOr (p.timeR, 0.5f), p.syncR.load(), range, tempo);
        pingPong = false; // ping-pong plays only while linked
    }

    if (newRight != rightTime)
    {
        rightTime = newRight;
        if (! offsetModulated)
            lineGain.setTargetValue (rightTimeDip);
    }

    if (snap)
        snapTimeSmoother (leftTime, rightTime);
}

void QvTessel_SimpleDelayEngine::updateParameters (int n) noexcept
{
    updateDelayTimes (n);

    auto& p = *params;
    feedbackRamp.setTargetValue (juce::jlimit (minAmount, 1.0f, finiteOr (p.feedback, 0.5f)));
    polarityRamp.setTargetValue (p.feedbackPolarity.load() == 0.0f ? 2.0f : 0.0f);
    crossFeedbackRamp.setTargetValue (juce::jlimit (minAmount, 1.0f, finiteOr (p.crossFeedback, 0.0f)));
    highPassRamp.setTargetValue (juce::jlimit (minAmount, 1.0f, finiteOr (p.highPass, 0.0f)));
    lowPassRamp.setTargetValue (juce::jlimit (minAmount, 1.0f, finiteOr (p.lowPass, 1.0f)));

    // The lines a state's fade-in clear emptied take every value at once: there is nothing to glide over,
    // and a glide of one step per block would run on into the first echoes.
    if (std::exchange (snapRamps, false))
    {
        for (auto* ramp : { &feedbackRamp, &polarityRamp, &crossFeedbackRamp, &highPassRamp, &lowPassRamp })
            ramp->setCurrentAndTargetValue (ramp->getTargetValue());
        lineGain.setCurrentAndTargetValue (1.0f);
    }

    // Coefficients move one ramp step per block.
    if (highPassRamp.isSmoothing() || snap)
        setHighPassFromKnob (juce::jlimit (filterKnobMin, filterKnobMax, highPassRamp.getNextValue()));
    if (lowPassRamp.isSmoothing() || snap)
        setLowPassFromKnob (juce::jlimit (filterKnobMin, filterKnobMax, lowPassRamp.getNextValue()));

    snap = false;
}

void QvTessel_SimpleDelayEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    if (getRingLength() < 2)
    {
        block.clear(); // not prepared
        return;
    }

    // A block longer than the prepared size (which the processor never sends) runs as several blocks
    // rather than overrunning the time buffer.
    const auto chunk = getMaxBlockSize();
    for (size_t start = 0; start < block.getNumSamples(); start += chunk)
    {
        auto part = block.getSubBlock (start, juce::jmin (chunk, block.getNumSamples() - start));
        processBlock (part);
    }
}

void QvTessel_SimpleDelayEngine::processBlock (juce::dsp::AudioBlock<float>& block) noexcept
{
    if (params->bufferClearRequest.load())
    {
        clearBuffers();
        params->bufferClearRequest.exchange (false);
    }
    if (params->fadeInClearRequest.load() && params->fadeInClearRequest.exchange (false))
    {
        clearForFadeIn();
        snap = snapRamps = true;   // the delay times and every ramp: see updateParameters
    }

    updateParameters ((int) block.getNumSamples());

    // The line gain dips after a time change and rises back, one ramp step per block.
    const float g = lineGain.getNextValue();
    if (! lineGain.isSmoothing() && lineGain.getTargetValue() != 1.0f)
        lineGain.setTargetValue (1.0f);

    runDelayLoop (block, g);
}

void QvTessel_SimpleDelayEngine::runDelayLoop (juce::dsp::AudioBlock<float>& block, float g) noexcept
{
    const int n = (int) block.getNumSamples();
    const int c = (int) juce::jmin ((size_t) 2, block.getNumChannels());
    if (c == 0)
        return;

    const float xfb = crossFeedbackRamp.getNextValue();
    const float polarity = juce::jlimit (-1.0f, 1.0f, polarityRamp.getNextValue() - 1.0f);
    const float fb = feedbackRamp.getNextValue();
    const float k = feedbackScale * power075.lookup (fb) * polarity;

    perChannelTimes = rightTime != leftTime
                       || ! joinRightSmootherToLeft (shareToleranceSamples / spec.sampleRate);
    fillSmoothedTimes (leftTime, rightTime, n);
    const int rightTimes = perChannelTimes ? 1 : 0;

    const bool playPingPong = pingPong && c == 2;
    float* out0 = block.getChannelPointer (0);
    float* out1 = c == 2 ? block.getChannelPointer (1) : nullptr;

    if (block.getNumChannels() == 2 && isTimeSettled (0) && isTimeSettled (rightTimes))
    {
        updateTap (firstSmoothedTime (0), taps[0]);
        updateTap (firstSmoothedTime (rightTimes), taps[1]);
        if (taps[0].whole >= n && taps[1].whole >= n)
        {
            runSettledStereo (out0, out1, n, k, xfb, polarity, g, playPingPong);
            return;
        }
    }

    runSampleBySample (block, { smoothedTimes (0), smoothedTimes (rightTimes), out0, out1, n, c, k, xfb, polarity, g, playPingPong });
}

void QvTessel_SimpleDelayEngine::runSampleBySample (juce::dsp::AudioBlock<float>& block, const SampleLoop& loop) noexcept
{
    block.multiplyBy (lineInputScale);
    if (isClearRecent())
        runSampleLoop<true> (loop);
    else
        runSampleLoop<false> (loop);
    block.multiplyBy (lineOutputScale);
}

template <bool guarded>
void QvTessel_SimpleDelayEngine::runSampleLoop (const SampleLoop& loop) noexcept
{
    const auto [times0, times1, out0, out1, n, c, k, xfb, polarity, g, playPingPong] = loop;
    const bool fading = isRecordFading();
    const int written = getWrittenSinceClear();

    for (int i = 0; i < n; ++i)
    {
        const float y0 = readDelayed<guarded> (0, times0[i], taps[0], written + i);
        const float x0 = out0[i];
        float u[2];

        if (c == 1)
        {
            u[0] = (x0 + saturate (k * y0)) * g;
            out0[i] = y0;
        }
        else
        {
            const float y1 = readDelayed<guarded> (1, times1[i], taps[1], written + i);
            const float x1 = out1[i];

            if (playPingPong)
            {
                // Left takes the mono input and the right's feedback; right takes the left output with the
                // polarity only, so one feedback gain applies per round trip.
                u[0] = ((x0 + x1) * pingPongMonoGain + saturate (k * y1)) * g;
                u[1] = saturate (polarity * y0) * g;
            }
            else
            {
                u[0] = (x0 + saturate (k * ((1.0f - xfb) * y0 + xfb * y1))) * g;
                u[1] = (x1 + saturate (k * ((1.0f - xfb) * y1 + xfb * y0))) * g;
            }

            out0[i] = y0;
            out1[i] = y1;
        }

        if (fading)
        {
            const float fade = nextRecordGain();
            for (int ch = 0; ch < c; ++ch)
                u[ch] *= fade;
        }

        for (int ch = 0; ch < c; ++ch)
            write (ch, lowPassFilter.lowPass (highPassFilter.highPass (u[ch], ch), ch));
        advance();
    }
    countWritten (n);
}

void QvTessel_SimpleDelayEngine::runSettledStereo (float* out0, float* out1, int n, float k, float xfb, float polarity,
                                                   float g, bool playPingPong) noexcept
{
    // Both taps are fixed and at least a block long, so the block reads only what earlier blocks wrote:
    // read the whole block, form the line inputs, then filter and write. Each step is the sample loop's
    // own arithmetic, so the result is the same to the bit.
    float* y0 = workBuffer (0);
    float* y1 = workBuffer (1);
    readBlock (0, taps[0], y0, n);
    readBlock (1, taps[1], y1, n);

    // The line inputs replace the block's input samples (scaled to the lines' level on the way).
    if (playPingPong)
    {
        for (int i = 0; i < n; ++i)
        {
            const float x0 = out0[i] * lineInputScale, x1 = out1[i] * lineInputScale;
            out0[i] = ((x0 + x1) * pingPongMonoGain + saturate (k * y1[i])) * g;
            out1[i] = saturate (polarity * y0[i]) * g;
        }
    }
    else
    {
        const float direct = 1.0f - xfb;
        for (int i = 0; i < n; ++i)
        {
            const float x0 = out0[i] * lineInputScale, x1 = out1[i] * lineInputScale;
            out0[i] = (x0 + saturate (k * (direct * y0[i] + xfb * y1[i]))) * g;
            out1[i] = (x1 + saturate (k * (direct * y1[i] + xfb * y0[i]))) * g;
        }
    }

    if (isRecordFading())
    {
        float* lineInputs[2] { out0, out1 };
        applyRecordFade (lineInputs, 2, n);
    }

    const float* inputs[2] { out0, out1 };
    filterAndWrite (inputs, 2, n);

    for (int i = 0; i < n; ++i)
    {
        out0[i] = y0[i] * lineOutputScale;
        out1[i] = y1[i] * lineOutputScale;
    }
}

void QvTessel_SimpleDelayEngine::startAfresh() noexcept
{
    reset();
    endRecordFade();
    snap = snapRamps = true;   // the delay times and every ramp: see updateParameters
}

void QvTessel_SimpleDelayEngine::reset()
{
    clearBuffers();
    highPassRamp.setCurrentAndTargetValue (highPassRamp.getTargetValue());
    lowPassRamp.setCurrentAndTargetValue (lowPassRamp.getTargetValue());
    lineGain.setCurrentAndTargetValue (1.0f);
    setHighPassFromKnob (highPassRamp.getCurrentValue());
    setLowPassFromKnob (lowPassRamp.getCurrentValue());
    highPassFilter.resetStates();
    lowPassFilter.resetStates();
}
