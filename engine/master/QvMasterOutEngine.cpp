#include "QvMasterOutEngine.h"

void QvMasterOutEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    QvProcBase::prepare (s);
    // 0.005f, not 0.005: floor(48000 x 0.005f) is 239 steps.
    for (auto* ramp : { &inputRamp, &dryRamp, &wetRamp, &outputRamp })
        ramp->reset (s.sampleRate, 0.005f);
    duckerEngine.prepare (s);
}

float QvMasterOutEngine::gainFromValue (float v) noexcept
{
    const float db = v * 32.0f - 16.0f;
    return db <= -100.0f ? 0.0f : std::pow (10.0f, db / 20.0f);
}

void QvMasterOutEngine::updateParameters() noexcept
{
    inputRamp.setTargetValue (gainFromValue (params->inputGain.load()));
    const float m = params->mix.load();
    dryRamp.setTargetValue (1.0f - m);
    wetRamp.setTargetValue (m);
    outputRamp.setTargetValue (gainFromValue (params->outputGain.load()));
}

void QvMasterOutEngine::applyRamp (juce::dsp::AudioBlock<float>& block, Ramp& ramp) const noexcept
{
    // A settled gain of exactly 1 leaves every sample as it is.
    if (fastPaths && ! ramp.isSmoothing() && ramp.getTargetValue() == 1.0f)
        return;
    block.multiplyBy (ramp);
}

void QvMasterOutEngine::startAfresh() noexcept
{
    duckerEngine.startAfresh();
    updateParameters();
    for (auto* ramp : { &inputRamp, &dryRamp, &wetRamp, &outputRamp })
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());
}

void QvMasterOutEngine::processInput (juce::dsp::AudioBlock<float>& block) noexcept
{
    updateParameters();
    applyRamp (block, inputRamp);
}

void QvMasterOutEngine::processOutput (juce::dsp::AudioBlock<float>& wet, juce::dsp::AudioBlock<float>& dry,
                                       const juce::dsp::AudioBlock<float>& sideChain) noexcept
{
    duckerEngine.processDucking (wet, dry, sideChain);
    applyRamp (wet, wetRamp);
    applyRamp (dry, dryRamp);

    const auto numChannels = juce::jmin (wet.getNumChannels(), dry.getNumChannels());
    const auto numSamples = juce::jmin (wet.getNumSamples(), dry.getNumSamples());
    wet.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples)
       .add (dry.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples));

    applyRamp (wet, outputRamp);
}
