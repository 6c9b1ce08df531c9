#include "QvWaveShaperEngine.h"

namespace
{
    float passThrough (float x) noexcept { return x; }
    float softClip (float x) noexcept    { return 1.5f * x - 0.5f * x * x * x; }

    constexpr float crossfadeSeconds = 0.3f;
    constexpr float gainRampSeconds = 0.03f;
    constexpr float driveRampSeconds = 0.001f;
    constexpr float curveMin = 1.0e-6f, curveMax = 0.999999f;

    float gainFromValue (float value) noexcept
    {
        return juce::Decibels::decibelsToGain (value * 12.0f, -100.0f);
    }
}

QvWaveShaperEngine::QvWaveShaperEngine (WaveShaperParams& p)
    : params (p),
      firstShaper { passThrough },
      secondShaper { softClip }
{
    power.build (2.0f);
}

QvWaveShaperEngine::~QvWaveShaperEngine() = default;

void QvWaveShaperEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QvProcBase::prepare (newSpec);
    const auto channels = (size_t) juce::jmax (1u, spec.numChannels);
    const auto maxBlock = (size_t) juce::jmax (1u, spec.maximumBlockSize);

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        channels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false);
    oversampler->initProcessing (maxBlock * 2);

    dryCopy = juce::dsp::AudioBlock<float> (dryStorage, channels, maxBlock * (size_t) copyMultiple);
    bypassCopy = juce::dsp::AudioBlock<float> (bypassStorage, channels, maxBlock * (size_t) copyMultiple);
    dryCopy.clear();
    bypassCopy.clear();

    highPass.setCutoff (30.0f, spec.sampleRate);
    lowPass.setCutoff (17000.0f, spec.sampleRate);
    highPass.reset();
    lowPass.reset();

    bypassGain.reset (spec.sampleRate, crossfadeSeconds);
    processedGain.reset (spec.sampleRate, crossfadeSeconds);
    for (auto* ramp : { &inputGain, &outputGain, &dryGain, &wetGain })
        ramp->reset (spec.sampleRate, gainRampSeconds);
    drive.reset (spec.sampleRate, driveRampSeconds);

    displayReload = (int) (spec.sampleRate * 0.004);
    reset();
}

float QvWaveShaperEngine::readModulationAmount (const juce::dsp::AudioBlock<float>& signals, int source1, int source2,
                                                float depth1, float depth2, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) signals.getNumSamples());
    auto slot = [&] (int source, float depth)
    {
        if (source < 1 || depth == 0.0f || (size_t) source > signals.getNumChannels() || n <= 0)
            return 0.0f;
        return juce::FloatVectorOperations::findMinAndMax (signals.getChannelPointer ((size_t) source - 1), n).getEnd() * depth;
    };
    return juce::jlimit (-curveMax, curveMax, slot (source1, depth1) + slot (source2, depth2));
}

float QvWaveShaperEngine::readSlots (const ModTarget& target, int numSamples) const noexcept
{
    return readModulationAmount (modSignals, target.slots[0].source.load(), target.slots[1].source.load(),
                                 target.slots[0].depth.load(), target.slots[1].depth.load(), numSamples);
}

void QvWaveShaperEngine::updateParameters (int numSamples) noexcept
{
    if (params.shapeChanged.load (std::memory_order_acquire))
    {
        params.tableBusy.store (true);
        table.setValues (params.shapePoints.getRawDataPointer(), params.shapePoints.size());
        params.tableBusy.store (false);
        params.shapeChanged.store (false, std::memory_order_release);
    }

    mode = params.mode.load();
    on = params.on.load();
    bypassGain.setTargetValue (on ? 0.0f : 1.0f);
    processedGain.setTargetValue (on ? 1.0f : 0.0f);

    if (mode == 0)
    {
        float c = params.curve.load();
        if (params.curveMod.active.load())
        {
            const float m = readSlots (params.curveMod, numSamples);
            c = juce::jlimit (curveMin, curveMax, m >= 0.0f ? c + m * (1.0f - c) : c + m * c);
        }
        drive.setTargetValue (power.lookup (c) * 0.97f);
        effectiveCurve = c;
    }

    // The input's modulation slots are not applied.
    inputGain.setTargetValue (gainFromValue (params.input.load()));

    float mix = params.mix.load();
    if (params.mixMod.active.load())
        mix = juce::jlimit (curveMin, curveMax, mix + readSlots (params.mixMod, numSamples));
    dryGain.setTargetValue (1.0f - mix);
    wetGain.setTargetValue (mix);

    float out = params.output.load();
    if (params.outputMod.active.load())
        out = juce::jlimit (-curveMax, curveMax, out + readSlots (params.outputMod, numSamples));
    outputGain.setTargetValue (gainFromValue (out));
}

void QvWaveShaperEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (oversampler == nullptr || block.getNumSamples() == 0)
        return;

    block = block.getSubsetChannelBlock (0, juce::jmin (block.getNumChannels(), dryCopy.getNumChannels()));
    const auto piece = dryCopy.getNumSamples();
    for (size_t start = 0; start < block.getNumSamples(); start += piece)
        processPiece (block.getSubBlock (start, juce::jmin (piece, block.getNumSamples() - start)));
}

void QvWaveShaperEngine::processPiece (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    updateParameters ((int) numSamples);

    auto bypass = bypassCopy.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);

    if (processedGain.getTargetValue() > 0.0f || processedGain.isSmoothing())
    {
        auto dry = dryCopy.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
        bypass.copyFrom (block);

        block.multiplyBy (inputGain);
        auto up = oversampler->processSamplesUp (block);
        dry.copyFrom (block);

        lowPass.processLowPass (up);
        firstShaper.process (juce::dsp::ProcessContextReplacing<float> (up));
        if (mode == 0)
            applyCurveStage (up, numChannels, up.getNumSamples());
        else
            applyTable (up, numChannels, up.getNumSamples());

        oversampler->processSamplesDown (block);
        highPass.processHighPass (block);

        block.multiplyBy (wetGain);
        dry.multiplyBy (dryGain);
        block.add (dry);
        block.multiplyBy (outputGain);
    }

    if (bypassGain.isSmoothing())
    {
        bypass.multiplyBy (bypassGain);
        block.multiplyBy (processedGain);
        block.add (bypass);
    }
}

void QvWaveShaperEngine::applyCurveStage (juce::dsp::AudioBlock<float>& block, size_t numChannels, size_t numSamples) noexcept
{
    auto part = block.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    part.multiplyBy (std::pow (10.0f, 2.0f * drive.getNextValue()));
    for (size_t ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::clip (part.getChannelPointer (ch), part.getChannelPointer (ch), -1.0f, 1.0f, (int) numSamples);
    secondShaper.process (juce::dsp::ProcessContextReplacing<float> (part));

    displayCountdown -= (int) numSamples;
    if (displayCountdown < 0)
    {
        displayCountdown = displayReload;
        params.effectiveCurve.store (effectiveCurve);
    }
}

void QvWaveShaperEngine::applyTable (juce::dsp::AudioBlock<float>& block, size_t numChannels, size_t numSamples) noexcept
{
    if (table.isEmpty())
        return;

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        juce::FloatVectorOperations::clip (data, data, -1.0f, 1.0f, (int) numSamples);
        for (size_t i = 0; i < numSamples; ++i)
            data[i] = table.lookup ((data[i] + 1.0f) * 0.5f);
    }
}
