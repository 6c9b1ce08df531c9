#include "QvAmpEngine.h"

float QvAmpEngine::volumeDb (float v) noexcept
{
    // The lower half is curved so that most of its travel stays near unity.
    return v < 0.5f ? std::pow (2.0f * v, 0.4f) * 32.0f - 32.0f
                    : v * 32.0f - 16.0f;
}

std::pair<float, float> QvAmpEngine::panGains (float p) noexcept
{
    if (p < 0.5f) return { 1.0f, 2.0f * p };
    if (p > 0.5f) return { 2.0f * (1.0f - p), 1.0f };
    return { 1.0f, 1.0f };
}

void QvAmpEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QvProcBase::prepare (newSpec);
    for (auto* ramp : { &volumeRamp, &leftRamp, &rightRamp })
        ramp->reset (newSpec.sampleRate, (double) rampSeconds);
}

void QvAmpEngine::startAfresh() noexcept
{
    updateParameters();
    for (auto* ramp : { &volumeRamp, &leftRamp, &rightRamp })
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());
}

void QvAmpEngine::updateParameters() noexcept
{
    const float dB = volumeDb (params->volume.load());
    volumeRamp.setTargetValue (dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f));

    const float pan = params->pan.load();
    if (! std::isnan (pan))
    {
        const auto [left, right] = panGains (pan);
        leftRamp.setTargetValue (left);
        rightRamp.setTargetValue (right);
    }
}

void QvAmpEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    updateParameters();

    auto block = context.getOutputBlock();
    const size_t numChannels = block.getNumChannels();
    const size_t n = block.getNumSamples();

    if (volumeRamp.isSmoothing())
    {
        for (size_t i = 0; i < n; ++i)
        {
            const float g = volumeRamp.getNextValue();
            for (size_t ch = 0; ch < numChannels; ++ch)
                block.getChannelPointer (ch)[i] *= g;
        }
    }
    else if (! fastPaths || volumeRamp.getTargetValue() != 1.0f)   // x * 1 is x
    {
        block.multiplyBy (volumeRamp.getTargetValue());
    }

    if (numChannels == 0)
        return;

    const bool stereo = numChannels == 2;
    auto* left = block.getChannelPointer (0);
    if (leftRamp.isSmoothing() || rightRamp.isSmoothing())
    {
        for (size_t i = 0; i < n; ++i)
            left[i] *= leftRamp.getNextValue();
        if (stereo)
        {
            auto* right = block.getChannelPointer (1);
            for (size_t i = 0; i < n; ++i)
                right[i] *= rightRamp.getNextValue();
        }
    }
    else
    {
        const float l = leftRamp.getTargetValue(), r = rightRamp.getTargetValue();
        if (! fastPaths || l != 1.0f)
            juce::FloatVectorOperations::multiply (left, l, (int) n);
        if (stereo && (! fastPaths || r != 1.0f))
            juce::FloatVectorOperations::multiply (block.getChannelPointer (1), r, (int) n);
    }
}
